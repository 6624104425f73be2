package com.vz.viewer.android;

import android.content.Context;
import android.view.Choreographer;
import android.view.MotionEvent;
import android.view.SurfaceHolder;
import android.view.SurfaceView;
import com.vz.viewer.NativeViewer;

/**
 * The viewer as a SurfaceView. Glue only: the surface callbacks, the frame callback and the touch
 * events are handed to NativeViewer as they come. All of them arrive on the main thread, which is
 * therefore the viewer's thread and the one every renderer call runs on.
 *
 * <p>The activity forwards its onResume and onPause, and closes the viewer in onDestroy.
 */
public class ViewerSurfaceView
    extends SurfaceView implements SurfaceHolder.Callback, Choreographer.FrameCallback {
    private static final int MAX_POINTERS = 32;

    private final NativeViewer viewer;
    private final int[] ids = new int[MAX_POINTERS];
    private final float[] xs = new float[MAX_POINTERS];
    private final float[] ys = new float[MAX_POINTERS];
    private boolean hasSurface;
    private boolean resumed = true;
    private boolean framesPosted;

    public ViewerSurfaceView(Context context, NativeViewer viewer) {
        super(context);
        this.viewer = viewer;
        getHolder().addCallback(this);
    }

    @Override
    public void surfaceCreated(SurfaceHolder holder) {}

    @Override
    public void surfaceChanged(SurfaceHolder holder, int format, int width, int height) {
        if (hasSurface) {
            viewer.resize(width, height);
        } else {
            viewer.attachSurface(holder.getSurface(), width, height);
            hasSurface = true;
        }
        postFrames();
    }

    @Override
    public void surfaceDestroyed(SurfaceHolder holder) {
        hasSurface = false;
        viewer.detachSurface();
    }

    public void onResume() {
        resumed = true;
        viewer.resume();
        postFrames();
    }

    public void onPause() {
        resumed = false;
        viewer.pause();
    }

    @Override
    public void doFrame(long frameTimeNanos) {
        framesPosted = false;
        if (!resumed) return;
        viewer.renderFrame(frameTimeNanos);
        postFrames();
    }

    private void postFrames() {
        if (framesPosted || !resumed) return;
        framesPosted = true;
        Choreographer.getInstance().postFrameCallback(this);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        int count = Math.min(event.getPointerCount(), MAX_POINTERS);
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        int index = Math.min(event.getActionIndex(), count - 1);
        return viewer.touchEvent(event.getActionMasked(), index, count, ids, xs, ys);
    }
}
