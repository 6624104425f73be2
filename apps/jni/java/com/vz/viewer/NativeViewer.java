package com.vz.viewer;

/**
 * One viewer in the native library. {@link #send} may be called on any thread; the command runs
 * on the viewer's thread at the next {@link #step}. Every other method belongs to the viewer's
 * thread (the one that steps frames). Messages to the host arrive synchronously, on that thread,
 * inside {@link #step}.
 */
public final class NativeViewer implements AutoCloseable {
    static {
        System.loadLibrary("vzjni");
    }

    private volatile long handle;

    public NativeViewer() {
        handle = nativeCreate();
    }

    /** The folder the persistent preferences live in; set before the first step. */
    public void setDataFolder(String folder) {
        nativeSetDataFolder(handle, folder);
    }

    /** Queues a command; text may be null for an operation that takes no argument. */
    public void send(String object, String operation, String text) {
        nativeSend(handle, object, operation, text);
    }

    /** Runs one frame of dt seconds; the first one opens the base scene. */
    public void step(float dt) {
        nativeStep(handle, dt);
    }

    /** Destroys the viewer; later calls throw IllegalStateException. */
    @Override
    public void close() {
        long destroyed = handle;
        handle = 0;
        if (destroyed != 0)
            nativeDestroy(destroyed);
    }

    private static native long nativeCreate();

    private static native void nativeDestroy(long handle);

    private static native void nativeSetDataFolder(long handle, String folder);

    private static native void nativeSend(
            long handle, String object, String operation, String text);

    private static native void nativeStep(long handle, float dt);
}
