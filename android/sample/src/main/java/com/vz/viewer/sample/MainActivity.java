package com.vz.viewer.sample;

import android.app.Activity;
import android.content.res.AssetFileDescriptor;
import android.os.Bundle;
import android.util.Log;
import com.vz.viewer.NativeViewer;
import com.vz.viewer.ViewerListener;
import com.vz.viewer.ViewerPlayer;
import com.vz.viewer.android.ViewerSurfaceView;
import java.io.IOException;

/** Shows the bundled vehicle (assets/vehicle.glb, stored uncompressed) in a full-screen view. */
public class MainActivity extends Activity {
    private static final String PACKAGE = "apk/vehicle.glb";

    private NativeViewer viewer;
    private ViewerSurfaceView view;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        viewer = new NativeViewer();
        viewer.setDataFolder(getFilesDir().getPath());
        viewer.setListener(new ViewerListener() {
            @Override
            public void onDiagnostic(String text) {
                Log.w("vzsample", text);
            }
        });
        ViewerPlayer.currentActivity = this;
        try (AssetFileDescriptor asset = getAssets().openFd("vehicle.glb")) {
            if (viewer.openPackage(
                    asset.getFileDescriptor(), asset.getStartOffset(), asset.getLength(), PACKAGE))
                viewer.send("SceneLoader", "LoadScene", PACKAGE + "|Gen2Showroom");
        } catch (IOException e) {
            Log.e("vzsample", "no vehicle.glb in the assets", e);
        }
        view = new ViewerSurfaceView(this, viewer);
        setContentView(view);
    }

    /** The window commands call this with the window positions. */
    public void onWindowPosChanged(String positions) { Log.i("vzsample", "windows: " + positions); }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
    }

    @Override
    protected void onPause() {
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        ViewerPlayer.currentActivity = null;
        viewer.close();
        super.onDestroy();
    }
}
