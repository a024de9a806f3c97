/* A host of the installed decoder: decodes an Annex-B H.264 file access unit by access unit (each
 * begins with an access unit delimiter) in copy-back mode. Prints "pictures N luma L" (L: the
 * mean of the last picture's Y plane); 0 when every unit gave a picture. */
#include <vidrak/vidrak.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int is_delimiter(const unsigned char* p, size_t left) {
    return left >= 5 && p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1 && (p[4] & 0x1f) == 9;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s file width height\n", argv[0]);
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) return 2;
    static unsigned char data[8 << 20];
    const size_t size = fread(data, 1, sizeof data, f);
    fclose(f);
    const uint32_t width = (uint32_t)atoi(argv[2]), height = (uint32_t)atoi(argv[3]);

    if (VIDRAK_TestOpenCL() != 0) {
        fprintf(stderr, "no OpenCL device\n");
        return 1;
    }
    CVidrakCreateParam create = {0, width, height, VIDRAK_CODEC_H264, 0};
    VIDRAK_HANDLE decoder = NULL;
    const int32_t made = VIDRAK_Create(&create, &decoder);
    if (made != 0) {
        fprintf(stderr, "VIDRAK_Create: %d\n", made);
        return 1;
    }
    unsigned char* y = malloc(width * height);
    unsigned char* u = malloc(width * height / 4);
    unsigned char* v = malloc(width * height / 4);
    int units = 0, pictures = 0;
    size_t start = 0;
    while (start < size) {
        size_t end = start + 1;
        while (end < size && !is_delimiter(data + end, size - end)) ++end;
        CVidrakFrameIn in;
        memset(&in, 0, sizeof in);
        in.y = y, in.u = u, in.v = v;
        in.data = data + start;
        in.length = (int32_t)(end - start);
        CVidrakFrameOut out;
        memset(&out, 0, sizeof out);
        if (VIDRAK_DecodeFrame(decoder, &in, &out) == 0 && out.ready == 1) ++pictures;
        ++units;
        start = end;
    }
    unsigned long long sum = 0;
    for (size_t i = 0; i < (size_t)width * height; ++i) sum += y[i];
    printf("units %d pictures %d luma %llu\n", units, pictures, sum / ((unsigned long long)width * height));
    VIDRAK_Destroy(decoder);
    free(y), free(u), free(v);
    return units > 0 && pictures == units ? 0 : 1;
}
