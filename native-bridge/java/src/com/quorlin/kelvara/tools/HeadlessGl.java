package com.quorlin.kelvara.tools;

/**
 * A desktop GL context (3.3 core or later) without a window system, current
 * on the thread that opened it until it is closed on that thread.
 *
 * <p>The helper library is loaded from the path in the system property
 * {@code kelvara.headless.lib} when it is set, otherwise from java.library.path.
 */
public final class HeadlessGl implements AutoCloseable {
    public static final String LIBRARY_PROPERTY = "kelvara.headless.lib";

    static {
        String path = System.getProperty(LIBRARY_PROPERTY);
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("kelvara_headless_gl");
        }
    }

    private long handle;

    private HeadlessGl(long handle) {
        this.handle = handle;
    }

    /** Makes a new context current on the calling thread; IllegalStateException when EGL cannot. */
    public static HeadlessGl makeCurrent() {
        return new HeadlessGl(open());
    }

    /** Releases the context from the calling thread and destroys it. */
    @Override
    public void close() {
        close(handle);
        handle = 0;
    }

    private static native long open();

    private static native void close(long handle);
}
