package com.quorlin.kelvara.tools;

import com.quorlin.kelvara.bridge.RiveBridge;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/**
 * Renders the first frame of a .riv file to a PNG through the native library,
 * on a headless GL context.
 *
 * <p>Usage: RenderSample [file.riv] [out.png] [width height]. Without a .riv
 * file it only checks that a render context can be made.
 */
public final class RenderSample {
    private RenderSample() {}

    public static void main(String[] args) throws IOException {
        String rivPath = args.length > 0 ? args[0] : null;
        String pngPath = args.length > 1 ? args[1] : "sample.png";
        int width = args.length > 3 ? Integer.parseInt(args[2]) : 512;
        int height = args.length > 3 ? Integer.parseInt(args[3]) : 512;
        System.exit(run(rivPath, pngPath, width, height));
    }

    static int run(String rivPath, String pngPath, int width, int height) throws IOException {
        HeadlessGl gl = null;
        try {
            gl = HeadlessGl.makeCurrent();
            long context = RiveBridge.createContext();
            System.out.println("Render context created.");
            try {
                if (rivPath == null) {
                    return 0;
                }
                byte[] frame = renderFirstFrame(context, rivPath, width, height);
                if (frame == null) {
                    System.out.println("No frame: the file could not be loaded or has no artboard to draw;"
                            + " no PNG written.");
                    return 0;
                }
                ImageIO.write(toImage(frame, width, height), "png", new File(pngPath));
                System.out.println("Wrote " + pngPath + " (" + width + "x" + height + ").");
                return 0;
            } finally {
                RiveBridge.destroyContext(context);
            }
        } catch (RuntimeException e) {
            System.err.println("RenderSample: " + e.getMessage());
            return 1;
        } finally {
            if (gl != null) {
                gl.close();
            }
        }
    }

    private static byte[] renderFirstFrame(long context, String rivPath, int width, int height) {
        long file;
        try {
            file = RiveBridge.loadFile(context, rivPath);
        } catch (Exception e) {
            throw new RuntimeException("cannot load " + rivPath + ": " + e, e);
        }
        if (file == 0) {
            return null;
        }
        try {
            return RiveBridge.renderFrame(context, file, width, height);
        } finally {
            RiveBridge.destroyFile(file);
        }
    }

    /** Premultiplied RGBA rows, top first, as an image with straight alpha. */
    private static BufferedImage toImage(byte[] rgba, int width, int height) {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                int i = (y * width + x) * 4;
                int a = rgba[i + 3] & 0xFF;
                int r = unpremultiply(rgba[i] & 0xFF, a);
                int g = unpremultiply(rgba[i + 1] & 0xFF, a);
                int b = unpremultiply(rgba[i + 2] & 0xFF, a);
                image.setRGB(x, y, (a << 24) | (r << 16) | (g << 8) | b);
            }
        }
        return image;
    }

    private static int unpremultiply(int channel, int alpha) {
        if (alpha == 0) {
            return 0;
        }
        return Math.min(255, (channel * 255 + alpha / 2) / alpha);
    }
}
