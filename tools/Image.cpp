// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Image.h"

// Renders a scene callback into a canvas, row by row, by probing the centres of n x n subcells:
// with n = 2, pixel 0 is sampled at 0.25 and 0.75 on each axis. n must be at least 1.
Canvas RenderSupersampled(int width, int height, int n,
                          const std::function<Rgb(double x, double y)>& scene) {
    Canvas canvas(width, height);
    const double step = 1.0 / n;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    sum = sum + scene(x + (i + 0.5) * step, y + (j + 0.5) * step);
                }
            }
            canvas.At(x, y) = sum * (1.0 / (n * n));
        }
    }
    return canvas;
}
