// The DirectWrite factory and a font file loader that reads fonts from memory.
#include "text/directwrite/directwrite_factory.hpp"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace rive {

namespace {

// Streams hand out the bytes of one font; each holds the bytes alive.
class MemoryFontStream final : public IDWriteFontFileStream {
public:
    // The count starts at 1, so the creator hands its own reference to whoever receives the
    // stream.
    explicit MemoryFontStream(std::shared_ptr<const FontBytes> bytes) : m_bytes(std::move(bytes)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDWriteFontFileStream)) {
            *object = static_cast<IDWriteFontFileStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_refs;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE ReadFileFragment(const void** start, UINT64 offset, UINT64 size,
                                               void** context) override {
        *context = nullptr;
        const UINT64 total = m_bytes->data.size();
        // Written as a subtraction so that a huge offset plus size cannot wrap around. With 100
        // bytes, offset 90 and size 20 fail because only 10 are left; an empty read at offset 100
        // succeeds.
        if (offset > total || size > total - offset) {
            *start = nullptr;
            return E_FAIL;
        }
        *start = m_bytes->data.data() + offset;
        return S_OK;
    }
    // Fragments point into the font's own bytes and are given a null context, so there is nothing
    // to free.
    void STDMETHODCALLTYPE ReleaseFileFragment(void* context) override { (void)context; }
    HRESULT STDMETHODCALLTYPE GetFileSize(UINT64* size) override {
        *size = m_bytes->data.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLastWriteTime(UINT64* time) override {
        *time = 0;
        return E_NOTIMPL;
    }

private:
    std::atomic<ULONG> m_refs{1};
    std::shared_ptr<const FontBytes> m_bytes;
};

// Keys are serial numbers, never reused: DirectWrite may cache faces by key,
// so a key must not come to name other bytes.
class MemoryFontLoader final : public IDWriteFontFileLoader {
public:
    // No AddRef here, unlike the stream: the loader's count is constant and its lifetime does not
    // depend on references.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDWriteFontFileLoader)) {
            *object = static_cast<IDWriteFontFileLoader*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives as long as the process.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateStreamFromKey(const void* key, UINT32 keySize,
                                                  IDWriteFontFileStream** stream) override {
        *stream = nullptr;
        uint64_t serial = 0;
        if (key == nullptr || keySize != sizeof(serial)) {
            return E_INVALIDARG;
        }
        // The key arrives as untyped bytes with no promise of alignment, so it is copied out
        // rather than read through a cast pointer.
        std::memcpy(&serial, key, sizeof(serial));
        std::shared_ptr<const FontBytes> bytes;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_fonts.find(serial);
            if (found != m_fonts.end()) {
                // Turning the weak pointer into a strong one under the lock keeps the bytes alive
                // until the stream takes them over. If they are already gone, the entry is dropped
                // and the call fails.
                bytes = found->second.lock();
                if (bytes == nullptr) {
                    m_fonts.erase(found);
                }
            }
        }
        if (bytes == nullptr) {
            return E_FAIL;
        }
        *stream = new MemoryFontStream(std::move(bytes));
        return S_OK;
    }

    // Each call registers a new serial, even for bytes that were added before. The lock covers the
    // sweep, the counter and the insertion together, because DirectWrite may ask for streams from
    // other threads.
    uint64_t add(const std::shared_ptr<const FontBytes>& bytes) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Forget fonts whose bytes are gone.
        for (auto it = m_fonts.begin(); it != m_fonts.end();) {
            it = it->second.expired() ? m_fonts.erase(it) : std::next(it);
        }
        const uint64_t serial = ++m_lastSerial;
        m_fonts.emplace(serial, bytes);
        return serial;
    }

private:
    std::mutex m_mutex;
    uint64_t m_lastSerial = 0;
    // Weak, so registering a font does not keep its bytes in memory; only the font's owners and
    // open streams do.
    std::map<uint64_t, std::weak_ptr<const FontBytes>> m_fonts;
};

// factory and analyzer are either both set or both null. analyzer1 may be null on its own, and
// then only script properties are unavailable.
struct DirectWrite {
    IDWriteFactory* factory = nullptr;
    IDWriteTextAnalyzer* analyzer = nullptr;
    IDWriteTextAnalyzer1* analyzer1 = nullptr;
    MemoryFontLoader loader;
};

DirectWrite& directWrite() {
    // Made once and never released: DirectWrite may be unloaded before
    // static destructors run.
    static DirectWrite* made = [] {
        auto* dw = new DirectWrite();
        IUnknown* factory = nullptr;
        // An isolated factory does not share its cached font state with other DirectWrite users in
        // the process. On failure the struct is still returned, with null pointers that callers
        // test.
        if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, __uuidof(IDWriteFactory), &factory))) {
            return dw;
        }
        auto* typed = static_cast<IDWriteFactory*>(factory);
        IDWriteTextAnalyzer* analyzer = nullptr;
        // The loader has to be registered with this factory before a font file reference can name
        // it. The fields are filled only once both calls succeed, so a half-made setup is not
        // visible.
        if (FAILED(typed->RegisterFontFileLoader(&dw->loader)) || FAILED(typed->CreateTextAnalyzer(&analyzer))) {
            typed->Release();
            return dw;
        }
        dw->factory = typed;
        dw->analyzer = analyzer;
        void* analyzer1 = nullptr;
        if (SUCCEEDED(analyzer->QueryInterface(__uuidof(IDWriteTextAnalyzer1), &analyzer1))) {
            dw->analyzer1 = static_cast<IDWriteTextAnalyzer1*>(analyzer1);
        }
        return dw;
    }();
    return *made;
}

} // namespace

IDWriteFactory* directWriteFactory() { return directWrite().factory; }
IDWriteTextAnalyzer* directWriteAnalyzer() { return directWrite().analyzer; }
IDWriteTextAnalyzer1* directWriteAnalyzer1() { return directWrite().analyzer1; }

// The caller owns the one reference on the returned file and must release it. It must also keep
// bytes alive until DirectWrite has opened a stream, as the loader itself holds them only weakly.
IDWriteFontFile* memoryFontFile(const std::shared_ptr<const FontBytes>& bytes) {
    DirectWrite& dw = directWrite();
    if (dw.factory == nullptr || bytes == nullptr) {
        return nullptr;
    }
    const uint64_t serial = dw.loader.add(bytes);
    IDWriteFontFile* file = nullptr;
    if (FAILED(dw.factory->CreateCustomFontFileReference(&serial, sizeof(serial), &dw.loader, &file))) {
        return nullptr;
    }
    return file;
}

} // namespace rive
