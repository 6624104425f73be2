package com.velmoran.oc.rvb.lib.viewer;

import android.util.Log;

/** The host's plugin class: every message of the viewer arrives here. */
public class ViewerPlayerPlugin {
    public static void ViewerToNative(String message) { Log.i("vzsample", message); }
}
