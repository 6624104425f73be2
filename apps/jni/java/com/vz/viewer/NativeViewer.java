package com.vz.viewer;

import java.io.FileDescriptor;
import java.util.function.BooleanSupplier;
import java.util.function.LongConsumer;

/**
 * One viewer in the native library, and the view it draws in. {@link #send}, {@link #touch},
 * {@link #setListener} and {@link #close} may be called on any thread; a command or a touch takes
 * effect on the viewer's thread at the next frame. The frame calls ({@link #step}, {@link
 * #renderFrame}, the surface calls, {@link #pause}, {@link #resume}, {@link #readPixels}, {@link
 * #openPackage}, {@link #setDataFolder}) belong to the viewer's thread, one at a time; the
 * renderer's to the thread of the first attach. Messages to the host arrive synchronously, on
 * that thread, inside a frame call.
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

    /** Touch actions, numbered as Android's MotionEvent numbers its masked actions. */
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;

    /** A frame read back: RGBA, 4 bytes a pixel, rows top to bottom. */
    public record Frame(int width, int height, byte[] rgba) {}

    /** The folder the persistent preferences live in; set before the first step. */
    public void setDataFolder(String folder) { frame(v -> nativeSetDataFolder(v, folder)); }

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
    public void step(float dt) { frame(v -> nativeStep(v, dt)); }

    /**
     * Runs one frame at the host's frame clock (Choreographer's frameTimeNanos): the viewer steps
     * by the time since the previous frame and draws on the attached surface. Does nothing while
     * paused.
     */
    public void renderFrame(long frameTimeNanos) {
        frame(v -> nativeRenderFrame(v, frameTimeNanos));
    }

    /** Draws on an android.view.Surface of width x height pixels (Android builds only). */
    public void attachSurface(Object surface, int width, int height) {
        frame(v -> nativeAttachSurface(v, surface, width, height));
    }

    /** Draws on a native window the host owns (an X11 window id on the desktop). */
    public void attachWindow(long window, int width, int height) {
        frame(v -> nativeAttachWindow(v, window, width, height));
    }

    /** Draws on an offscreen image of width x height pixels. */
    public void attachOffscreen(int width, int height) {
        frame(v -> nativeAttachOffscreen(v, width, height));
    }

    /** The attached surface's new size. */
    public void resize(int width, int height) { frame(v -> nativeResize(v, width, height)); }

    /** Lets go of the surface; the scene and its state stay. Without one, does nothing. */
    public void detachSurface() { frame(v -> nativeDetach(v)); }

    /** Frames do nothing until resume; the time in between does not count. */
    public void pause() { frame(v -> nativePause(v)); }

    public void resume() { frame(v -> nativeResume(v)); }

    /**
     * A touch on the surface: pointer id 0 to 31, an ACTION_ constant, x and y in surface pixels
     * from the top-left corner. Any thread; it takes effect at the next frame.
     */
    public void touch(int pointerId, int action, float x, float y) {
        long viewer = enter(false);
        try {
            nativeTouch(viewer, pointerId, action, x, y);
        } finally {
            leave(false);
        }
    }

    /**
     * One motion event as Android reports it (getActionMasked, getActionIndex, and per pointer
     * getPointerId, getX, getY): a move or a cancel concerns every pointer, the other actions
     * the pointer at actionIndex. False, and nothing happens, for an action that is no touch
     * (hover, scroll, ...).
     */
    public boolean touchEvent(
        int actionMasked, int actionIndex, int pointerCount, int[] ids, float[] xs, float[] ys) {
        switch (actionMasked) {
            case ACTION_MOVE, ACTION_CANCEL -> {
                for (int i = 0; i < pointerCount; ++i) touch(ids[i], actionMasked, xs[i], ys[i]);
                return true;
            }
            case ACTION_DOWN, ACTION_UP, ACTION_POINTER_DOWN, ACTION_POINTER_UP -> {
                touch(ids[actionIndex], actionMasked, xs[actionIndex], ys[actionIndex]);
                return true;
            }
            default -> {
                return false;
            }
        }
    }

    /** The last frame drawn on the attached surface. */
    public Frame readPixels() {
        int[] size = new int[2];
        byte[][] rgba = new byte[1][];
        frame(v -> rgba[0] = nativeReadPixels(v, size));
        return new Frame(size[0], size[1], rgba[0]);
    }

    /**
     * Also hands every message and every error line of the viewer's thread to listener; null
     * for none. Any thread.
     */
    public void setListener(ViewerListener listener) {
        long viewer = enter(false);
        try {
            nativeSetListener(viewer, listener);
        } finally {
            leave(false);
        }
    }

    /**
     * Reads length bytes of fd from offset on (an uncompressed asset of the app's package, as
     * AssetFileDescriptor gives it) as a scene package known by name: LoadScene "name|scene"
     * then opens its scenes. False when the bytes hold no usable package (the problems are
     * error lines); a range past the file's end throws IllegalArgumentException. The descriptor
     * stays the caller's.
     */
    public boolean openPackage(FileDescriptor fd, long offset, long length, String name) {
        boolean[] opened = new boolean[1];
        frame(v -> opened[0] = nativeOpenPackage(v, fd, offset, length, name));
        return opened[0];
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

    // One frame call on the handle. A close made from inside it (from a message) takes effect
    // when it returns.
    private void frame(LongConsumer call) {
        long viewer = enter(true);
        try {
            call.accept(viewer);
        } finally {
            if (leave(true)) release();
        }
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

    private static native void nativeRenderFrame(long handle, long frameTimeNanos);

    private static native void nativeAttachSurface(
        long handle, Object surface, int width, int height);

    private static native void nativeAttachWindow(long handle, long window, int width, int height);

    private static native void nativeAttachOffscreen(long handle, int width, int height);

    private static native void nativeResize(long handle, int width, int height);

    private static native void nativeDetach(long handle);

    private static native void nativePause(long handle);

    private static native void nativeResume(long handle);

    private static native void nativeTouch(
        long handle, int pointerId, int action, float x, float y);

    private static native byte[] nativeReadPixels(long handle, int[] size);

    private static native void nativeSetListener(long handle, ViewerListener listener);

    private static native boolean nativeOpenPackage(
        long handle, FileDescriptor fd, long offset, long length, String name);
}
