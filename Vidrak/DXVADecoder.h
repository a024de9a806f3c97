// Turns parsed pictures into DXVA2 buffers and decodes them on the decoder's surfaces.
#pragma once

#include <cstdint>

#include "H264Records.h"
#include "d3d9soft.h"

namespace vidrak {

// The picture to decode: the parser's records for one slice at a time, and the surface the
// picture goes into once the submission has chosen it.
struct PictureSource {
    const NalUnit* nal = nullptr;
    const SeqParamSet* sps = nullptr;
    const PicParamSet* pps = nullptr;
    const SliceHeader* slice = nullptr;
    IDirect3DSurface9* target = nullptr;
    int targetIndex = -1;
};

struct DecodeTarget {
    IDirectXVideoDecoder* decoder = nullptr;
    const DXVA2_ConfigPictureDecode* config = nullptr;
    uint32_t surfaceCount = 0;
    IDirect3DSurface9** surfaces = nullptr;
};

class CDXVADecoder {
public:
    virtual ~CDXVADecoder() = default;
    virtual int BeginPicture(PictureSource& source, const DecodeTarget& target) = 0;
    virtual int AddSlice(PictureSource& source, const DecodeTarget& target) = 0;
    virtual int EndPicture(PictureSource& source, const DecodeTarget& target) = 0;
    virtual int FillBitstream(const DecodeTarget& target, DXVA2_DecodeBufferDesc* bitstream,
                              DXVA2_DecodeBufferDesc* sliceControl) = 0;
};

}  // namespace vidrak
