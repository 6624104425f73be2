package com.vz.viewer;

import java.util.function.BooleanSupplier;

/**
 * One viewer in the native library. {@link #send} and {@link #close} may be called on any thread;
 * a command runs on the viewer's thread at the next {@link #step}. {@link #step} and {@link
 * #setDataFolder} belong to the viewer's thread (the one that steps frames). Messages to the host
 * arrive synchronously, on that thread, inside {@link #step}.
 *
 * <p>The native viewer is freed only when no call is inside it: {@link #close} waits for the
 * calls in progress on other threads, and a close from inside a message (the host's callback,
 * during a step) takes effect when that step returns.
 */
public final class NativeViewer implements AutoCloseable {
    static { System.loadLibrary("vzjni"); }

    private final Object lock = new Object();
    // All guarded by lock.
    private long handle; // 0 once the native viewer is freed
    private boolean closed;
    private int calls; // native calls in progress
    private Thread frameThread; // the thread inside a frame call or the release
    private boolean releaseAfterStep;

    public NativeViewer() { handle = nativeCreate(); }

    /** The folder the persistent preferences live in; set before the first step. */
    public void setDataFolder(String folder) {
        long viewer = enter(true);
        try {
            nativeSetDataFolder(viewer, folder);
        } finally {
            leave(true);
        }
    }

    /** Queues a command; text may be null for an operation that takes no argument. */
    public void send(String object, String operation, String text) {
        long viewer = enter(false);
        try {
            nativeSend(viewer, object, operation, text);
        } finally {
            leave(false);
        }
    }

    /** Runs one frame of dt seconds; the first one opens the base scene. */
    public void step(float dt) {
        long viewer = enter(true);
        try {
            nativeStep(viewer, dt);
        } finally {
            if (leave(true)) release();
        }
    }

    /**
     * Frees the viewer once the calls in progress on other threads have returned; later calls
     * throw IllegalStateException and a second close does nothing (it waits for a release under
     * way on another thread). From inside a message the step finishes first.
     */
    @Override
    public void close() {
        synchronized (lock) {
            boolean inCallback = frameThread == Thread.currentThread();
            if (closed) {
                if (!inCallback) awaitUninterruptibly(() -> handle == 0);
                return;
            }
            closed = true;
            if (inCallback) {
                releaseAfterStep = true;
                return;
            }
        }
        release();
    }

    // The handle for one native call. Frame calls (step, setDataFolder) neither nest nor overlap.
    private long enter(boolean frameCall) {
        synchronized (lock) {
            if (closed) throw new IllegalStateException("the viewer is closed");
            if (frameCall) {
                if (frameThread != null)
                    throw new IllegalStateException("the viewer is inside a step");
                frameThread = Thread.currentThread();
            }
            ++calls;
            return handle;
        }
    }

    // True when a frame call ends with a close made from inside it still to carry out.
    private boolean leave(boolean frameCall) {
        synchronized (lock) {
            if (frameCall) frameThread = null;
            if (--calls == 0) lock.notifyAll();
            return frameCall && releaseAfterStep;
        }
    }

    // Closing the scenes may still send messages: the releasing thread counts as the frame
    // thread, so that a close from such a message returns at once.
    private void release() {
        long viewer;
        synchronized (lock) {
            awaitUninterruptibly(() -> calls == 0);
            viewer = handle;
            frameThread = Thread.currentThread();
        }
        try {
            nativeDestroy(viewer);
        } finally {
            synchronized (lock) {
                handle = 0;
                frameThread = null;
                lock.notifyAll();
            }
        }
    }

    // Called with lock held. A viewer must be freed even when its closer is interrupted: the
    // interrupt is kept for the caller.
    private void awaitUninterruptibly(BooleanSupplier done) {
        boolean interrupted = false;
        while (!done.getAsBoolean()) {
            try {
                lock.wait();
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) Thread.currentThread().interrupt();
    }

    private static native long nativeCreate();

    private static native void nativeDestroy(long handle);

    private static native void nativeSetDataFolder(long handle, String folder);

    private static native void nativeSend(
        long handle, String object, String operation, String text);

    private static native void nativeStep(long handle, float dt);
}
