/*
 * Fills a JNI function table with small C++ functions that work on plain heap objects instead of a
 * JVM's. The handles given out are pointers to those objects cast to JNI types, and the functions
 * find the object list and the pending exception through the table's reserved0 slot. The public
 * helpers call the same table functions to build arguments, then read results straight from the
 * objects. Handles stay valid until releaseAll or the destructor, so results must be copied out
 * before either.
 */
#include "minimal_jni_env.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kelvara::test {

// One type stands for strings, arrays and classes alike; kind tells which member holds the
// content. A class keeps its name in text. elements does not own what it points to, since State
// owns each object.
struct MinimalJniEnv::Object {
    enum class Kind { string, byteArray, objectArray, javaClass };
    Kind kind = Kind::string;
    std::string text;
    std::vector<jbyte> bytes;
    std::vector<Object*> elements;
};

namespace {

using Object = MinimalJniEnv::Object;

// What one environment holds: every object it made, and the pending exception.
struct State {
    // Held by unique_ptr so that the objects keep their addresses when the vector grows; the
    // handles are those addresses.
    std::vector<std::unique_ptr<Object>> objects;
    bool pending = false;
    std::string exception;
};

// The state hangs on the function table, so a callback that gets only a JNIEnv can reach it
// without a global.
State& stateOf(JNIEnv* env) {
    return *static_cast<State*>(const_cast<void*>(env->functions->reserved0));
}

// Ownership goes to the state's list and the caller gets a bare pointer, which must not be
// deleted.
Object* make(JNIEnv* env, Object::Kind kind) {
    auto object = std::make_unique<Object>();
    object->kind = kind;
    Object* raw = object.get();
    stateOf(env).objects.push_back(std::move(object));
    return raw;
}

Object* from(jobject object) {
    return reinterpret_cast<Object*>(object);
}

// Serves as the filler for table slots without an implementation and as the answer to a bad array
// region. It aborts because there is no result it could return that suits each signature.
[[noreturn]] void unsupported() {
    std::fputs("MinimalJniEnv: the library called a JNI function the test environment does not offer\n", stderr);
    std::abort();
}

jint JNICALL getVersion(JNIEnv*) {
    return JNI_VERSION_1_8;
}

// Any name is found, and each call makes a new object, so two lookups of one class give different
// handles.
jclass JNICALL findClass(JNIEnv* env, const char* name) {
    Object* type = make(env, Object::Kind::javaClass);
    type->text = name;
    return reinterpret_cast<jclass>(type);
}

// Only records the exception; control returns to the caller as in real JNI. A second throw
// replaces the first. A null message leaves the text ending in ": ".
jint JNICALL throwNew(JNIEnv* env, jclass type, const char* message) {
    State& state = stateOf(env);
    state.pending = true;
    state.exception = from(type)->text + ": " + (message != nullptr ? message : "");
    return 0;
}

jboolean JNICALL exceptionCheck(JNIEnv* env) {
    return stateOf(env).pending ? JNI_TRUE : JNI_FALSE;
}

// Does nothing, because objects live until releaseAll; a handle deleted here still points to a
// live object.
void JNICALL deleteLocalRef(JNIEnv*, jobject) {}

// The bytes are stored as given, without conversion, up to the first zero byte.
jstring JNICALL newStringUtf(JNIEnv* env, const char* bytes) {
    if (bytes == nullptr)
        return nullptr;
    Object* text = make(env, Object::Kind::string);
    text->text = bytes;
    return reinterpret_cast<jstring>(text);
}

// Hands out the object's own buffer and so reports no copy, which leaves the matching release
// nothing to free.
const char* JNICALL getStringUtfChars(JNIEnv*, jstring text, jboolean* isCopy) {
    if (isCopy != nullptr)
        *isCopy = JNI_FALSE;
    return from(text)->text.c_str();
}

void JNICALL releaseStringUtfChars(JNIEnv*, jstring, const char*) {}

// Length comes from bytes for a byte array and from elements for anything else, as only one of the
// two is filled.
jsize JNICALL getArrayLength(JNIEnv*, jarray array) {
    Object* object = from(array);
    return static_cast<jsize>(object->kind == Object::Kind::byteArray ? object->bytes.size() : object->elements.size());
}

// The element class is ignored, so stores are not type-checked. A null initial value gives an
// array of null elements.
jobjectArray JNICALL newObjectArray(JNIEnv* env, jsize length, jclass, jobject initial) {
    if (length < 0)
        return nullptr;
    Object* array = make(env, Object::Kind::objectArray);
    array->elements.assign(static_cast<std::size_t>(length), from(initial));
    return reinterpret_cast<jobjectArray>(array);
}

jobject JNICALL getObjectArrayElement(JNIEnv*, jobjectArray array, jsize index) {
    // at() throws std::out_of_range for a bad index; a negative one turns into a huge unsigned
    // value and is caught too.
    return reinterpret_cast<jobject>(from(array)->elements.at(static_cast<std::size_t>(index)));
}

void JNICALL setObjectArrayElement(JNIEnv*, jobjectArray array, jsize index, jobject value) {
    from(array)->elements.at(static_cast<std::size_t>(index)) = from(value);
}

jbyteArray JNICALL newByteArray(JNIEnv* env, jsize length) {
    if (length < 0)
        return nullptr;
    Object* array = make(env, Object::Kind::byteArray);
    array->bytes.assign(static_cast<std::size_t>(length), 0);
    return reinterpret_cast<jbyteArray>(array);
}

jbyte* JNICALL getByteArrayElements(JNIEnv*, jbyteArray array, jboolean* isCopy) {
    if (isCopy != nullptr)
        *isCopy = JNI_FALSE;
    return from(array)->bytes.data();
}

// The caller wrote into the array itself, so there is nothing to copy back, and the release mode
// makes no difference.
void JNICALL releaseByteArrayElements(JNIEnv*, jbyteArray, jbyte*, jint) {}

// Byte arrays only: the library fills its frames through these.
void* JNICALL getPrimitiveArrayCritical(JNIEnv*, jarray array, jboolean* isCopy) {
    if (isCopy != nullptr)
        *isCopy = JNI_FALSE;
    return from(array)->bytes.data();
}

void JNICALL releasePrimitiveArrayCritical(JNIEnv*, jarray, void*, jint) {}

void JNICALL getByteArrayRegion(JNIEnv*, jbyteArray array, jsize start, jsize length, jbyte* out) {
    const std::vector<jbyte>& bytes = from(array)->bytes;
    // Both values are widened before the addition, so the sum of two large jsize values can't
    // overflow. With 8 bytes, start 6 and length 3 reach 9 and abort, while start 8 and length 0
    // pass.
    if (start < 0 || length < 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > bytes.size())
        unsupported();
    // An empty array's data pointer may be null, which memcpy must not be given even for zero
    // bytes.
    if (length > 0)
        std::memcpy(out, bytes.data() + start, static_cast<std::size_t>(length));
}

void JNICALL setByteArrayRegion(JNIEnv*, jbyteArray array, jsize start, jsize length, const jbyte* in) {
    std::vector<jbyte>& bytes = from(array)->bytes;
    if (start < 0 || length < 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > bytes.size())
        unsupported();
    if (length > 0)
        std::memcpy(bytes.data() + start, in, static_cast<std::size_t>(length));
}

} // namespace

MinimalJniEnv::MinimalJniEnv() {
    // Every slot first traps, so a call the table lacks fails loudly.
    void** slots = reinterpret_cast<void**>(&m_functions);
    for (std::size_t i = 0; i < sizeof(m_functions) / sizeof(void*); ++i)
        slots[i] = reinterpret_cast<void*>(&unsupported);
    // Has to follow the loop above, which also filled the reserved slots with the trap.
    m_functions.reserved0 = new State();
    m_functions.reserved1 = nullptr;
    m_functions.reserved2 = nullptr;
    m_functions.reserved3 = nullptr;
    m_functions.GetVersion = getVersion;
    m_functions.FindClass = findClass;
    m_functions.ThrowNew = throwNew;
    m_functions.ExceptionCheck = exceptionCheck;
    m_functions.DeleteLocalRef = deleteLocalRef;
    m_functions.NewStringUTF = newStringUtf;
    m_functions.GetStringUTFChars = getStringUtfChars;
    m_functions.ReleaseStringUTFChars = releaseStringUtfChars;
    m_functions.GetArrayLength = getArrayLength;
    m_functions.NewObjectArray = newObjectArray;
    m_functions.GetObjectArrayElement = getObjectArrayElement;
    m_functions.SetObjectArrayElement = setObjectArrayElement;
    m_functions.NewByteArray = newByteArray;
    m_functions.GetByteArrayElements = getByteArrayElements;
    m_functions.ReleaseByteArrayElements = releaseByteArrayElements;
    m_functions.GetByteArrayRegion = getByteArrayRegion;
    m_functions.SetByteArrayRegion = setByteArrayRegion;
    m_functions.GetPrimitiveArrayCritical = getPrimitiveArrayCritical;
    m_functions.ReleasePrimitiveArrayCritical = releasePrimitiveArrayCritical;
    // The environment points into this very object, so a copy would still use the original's
    // table; the class is therefore not copyable.
    m_env.functions = &m_functions;
}

MinimalJniEnv::~MinimalJniEnv() {
    delete static_cast<State*>(m_functions.reserved0);
}

// Passing c_str() means a string with an embedded zero byte is cut there.
jstring MinimalJniEnv::string(const std::string& bytes) {
    return newStringUtf(&m_env, bytes.c_str());
}

jobjectArray MinimalJniEnv::strings(const std::vector<std::string>& items) {
    jobjectArray array = newObjectArray(&m_env, static_cast<jsize>(items.size()), nullptr, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i)
        setObjectArrayElement(&m_env, array, static_cast<jsize>(i), string(items[i]));
    return array;
}

jobjectArray MinimalJniEnv::byteArrays(const std::vector<std::vector<std::uint8_t>>& items) {
    jobjectArray array = newObjectArray(&m_env, static_cast<jsize>(items.size()), nullptr, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i) {
        jbyteArray bytes = newByteArray(&m_env, static_cast<jsize>(items[i].size()));
        if (!items[i].empty())
            std::memcpy(from(bytes)->bytes.data(), items[i].data(), items[i].size());
        setObjectArrayElement(&m_env, array, static_cast<jsize>(i), bytes);
    }
    return array;
}

std::string MinimalJniEnv::stringOf(jstring text) const {
    return text != nullptr ? from(text)->text : std::string();
}

std::vector<std::string> MinimalJniEnv::stringsOf(jobjectArray array) const {
    std::vector<std::string> items;
    if (array == nullptr)
        return items;
    // A null element becomes an empty string instead of being dropped, so positions match the Java
    // array.
    for (Object* element : from(array)->elements)
        items.push_back(element != nullptr ? element->text : std::string());
    return items;
}

std::vector<std::uint8_t> MinimalJniEnv::bytesOf(jbyteArray array) const {
    if (array == nullptr)
        return {};
    const std::vector<jbyte>& bytes = from(array)->bytes;
    // Signed jbyte values convert modulo 256, so -1 comes back as 255.
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Clearing the flag matters because exceptionCheck would otherwise keep reporting this exception
// during later calls.
std::string MinimalJniEnv::takeException() {
    State& state = stateOf(&m_env);
    std::string exception = state.pending ? state.exception : std::string();
    state.pending = false;
    state.exception.clear();
    return exception;
}

// Invalidates every handle given out so far, but leaves a pending exception in place, since its
// text is kept apart from the objects.
void MinimalJniEnv::releaseAll() {
    stateOf(&m_env).objects.clear();
}

} // namespace kelvara::test
