// Writes a picture as a 24-bit bottom-up BMP file.
#pragma once

extern "C" {
#include <libavutil/frame.h>
}

bool WriteBmp(const AVFrame& picture, const char* path);
