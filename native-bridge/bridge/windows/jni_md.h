#pragma once

// The machine-dependent JNI definitions of the Windows x86-64 JVM: the JDK
// this library is built against is a Linux one, whose jni_md.h gives other
// types (jint is long on Windows) and ELF visibility in place of dllexport.
#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef long long jlong;
typedef signed char jbyte;
