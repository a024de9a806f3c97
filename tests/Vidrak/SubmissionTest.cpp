// The DXVA2 buffers of a picture, as the software decoder receives them.
#include <gtest/gtest.h>

#include <cstring>

#include "DXVADecoderH264.h"
#include "H264Fixtures.h"
#include "H264Parser.h"
#include "SoftControl.h"

using namespace vidrak;
using namespace vidrak_test;

namespace {

// A DXVA2 decoder on the software adapter with two surfaces.
struct SoftDecoder {
    IDirect3D9Ex* d3d = nullptr;
    IDirect3DDevice9Ex* device = nullptr;
    IDirect3DDeviceManager9* manager = nullptr;
    IDirectXVideoDecoderService* service = nullptr;
    IDirectXVideoDecoder* decoder = nullptr;
    IDirect3DSurface9* surfaces[2] = {};
    DXVA2_ConfigPictureDecode config{};
    HANDLE handle = nullptr;

    // Builds device, device manager, decoder service, two NV12 surfaces and an H.264 decoder, each
    // from the one before. `raw` becomes ConfigBitstreamRaw: the tests pass 2 and read short slice
    // entries, or 1 and read long ones. The HRESULTs are not checked.
    SoftDecoder(UINT width, UINT height, UINT raw) {
        Direct3DCreate9Ex(D3D_SDK_VERSION, &d3d);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.Windowed = 1;
        d3d->CreateDeviceEx(0, D3DDEVTYPE_HAL, GetShellWindow(), 0, &parameters, nullptr, &device);
        UINT token = 0;
        DXVA2CreateDirect3DDeviceManager9(&token, &manager);
        manager->ResetDevice(device, token);
        manager->OpenDeviceHandle(&handle);
        void* out = nullptr;
        manager->GetVideoService(handle, IID_IDirectXVideoDecoderService, &out);
        service = static_cast<IDirectXVideoDecoderService*>(out);
        // Surfaces are rounded up to whole macroblocks. For example, 1080 + 15 = 1095, masked to
        // 1088.
        service->CreateSurface((width + 15) & ~15u, (height + 15) & ~15u, 1, D3DFMT_NV12, D3DPOOL_DEFAULT, 0,
                               DXVA2_VideoDecoderRenderTarget, surfaces, nullptr);
        DXVA2_VideoDesc desc{width, height, {}, D3DFMT_NV12, {}, {}, 0, 0};
        config.guidConfigBitstreamEncryption = DXVA_NoEncrypt;
        config.ConfigBitstreamRaw = raw;
        service->CreateVideoDecoder(DXVA2_ModeH264_E, &desc, &config, surfaces, 2, &decoder);
    }
    // Releases in the reverse order of creation, and closes the device handle before the manager
    // that issued it.
    ~SoftDecoder() {
        decoder->Release();
        for (auto* surface : surfaces) surface->Release();
        service->Release();
        manager->CloseDeviceHandle(handle);
        manager->Release();
        device->Release();
        d3d->Release();
    }
    DecodeTarget Target() { return {decoder, &config, 2, surfaces}; }
};

// Parses the unit, then begins the picture with the first slice, adds every slice including the
// first, and ends the picture. Returns -2 when parsing yields no slice, -1 when BeginPicture
// fails, and otherwise EndPicture's result. Only the nal and slice pointers of `source` change
// from slice to slice.
int Submit(CDXVADecoderH264& filler, CH264Parser& parser, const Bytes& unit, SoftDecoder& soft) {
    if (parser.Parse(unit.data(), unit.size()) < 1) return -2;
    DecodeTarget target = soft.Target();
    const auto& slices = parser.Slices();
    PictureSource source{&slices[0].nal, &parser.Sps(), &parser.Pps(), &slices[0].header, nullptr, -1};
    if (filler.BeginPicture(source, target) < 0) return -1;
    for (const SliceUnit& slice : slices) {
        source.nal = &slice.nal;
        source.slice = &slice.header;
        filler.AddSlice(source, target);
    }
    return filler.EndPicture(source, target);
}

// Copies the recorded picture-parameters buffer into the DXVA struct by memcpy, since the recorded
// bytes carry no alignment for it.
DXVA_PicParams_H264 Params(const d3d9soft::RecordedFrame& frame) {
    DXVA_PicParams_H264 params;
    std::memcpy(&params, frame.Find(DXVA2_PictureParametersBufferType)->bytes.data(), sizeof params);
    return params;
}

class Submission : public ::testing::Test {
protected:
    // Clears the software adapter's state and turns on recording, so that TakeRecordedFrames
    // returns each frame's buffers.
    void SetUp() override {
        d3d9soft::ResetAll();
        d3d9soft::SetRecording(true);
    }
};

}  // namespace

// keyint 3 with min-keyint 3 puts IDRs at pictures 0 and 3 of five. Targets alternate 0, 1, 0, 1,
// 0. A non-IDR picture must list the other surface in every RefFrameList entry: picture 1 on
// surface 1 lists 0. At an IDR every entry is 0xff and no reference flags are set. Feedback
// numbers count from 1.
TEST_F(Submission, ReferenceListsAlternateSurfacesAndStartAgainAtEveryIdr) {
    std::vector<Bytes> units = SplitAccessUnits(EncodeStream(1920, 1080, 5, "--bframes 0 --ref 1 --keyint 3 --min-keyint 3"));
    SoftDecoder soft(1920, 1080, 2);
    CDXVADecoderH264 filler;
    CH264Parser parser;
    for (const Bytes& unit : units) ASSERT_EQ(Submit(filler, parser, unit, soft), 0);
    auto frames = d3d9soft::TakeRecordedFrames();
    ASSERT_EQ(frames.size(), 5u);
    for (size_t i = 0; i < frames.size(); ++i) {
        DXVA_PicParams_H264 params = Params(frames[i]);
        EXPECT_EQ(frames[i].targetIndex, int(i % 2));
        EXPECT_EQ(params.StatusReportFeedbackNumber, i + 1);
        bool idr = i % 3 == 0;
        for (const auto& entry : params.RefFrameList) EXPECT_EQ(entry.bPicEntry, idr ? 0xff : (i + 1) % 2) << i;
        EXPECT_EQ(params.UsedForReferenceFlags, idr ? 0u : 0xffffffffu) << i;
        // 1920 x 1088 in macroblocks.
        EXPECT_EQ(frames[i].Find(DXVA2_BitStreamDateBufferType)->desc.NumMBsInBuffer, 8160u);
        // 1088 / 16 = 68 macroblock rows, so 67.
        EXPECT_EQ(params.wFrameHeightInMbsMinus1, 67);
        // A main-profile stream without matrices sends 224 bytes of 16.
        const auto* matrix = frames[i].Find(DXVA2_InverseQuantizationMatrixBufferType);
        ASSERT_EQ(matrix->bytes.size(), 224u);
        for (uint8_t value : matrix->bytes) EXPECT_EQ(value, 16);
    }
}

// The slice's NAL unit is stretched to 1000 and then 1021 bytes. After the 0 0 1 prefix is added,
// the first must fill to 1024 and the second must cross into the next 128-byte block, 1152.
TEST_F(Submission, SliceIsPrefixedAndFilledToA128ByteBoundary) {
    struct Case {
        uint32_t sliceBytes, filled;
    } cases[] = {{1000, 1024}, {1021, 1152}};
    Bytes stream = EncodeStream(64, 64, 1, "--profile baseline");
    std::vector<Bytes> units = SplitAccessUnits(stream);
    for (const Case& c : cases) {
        SoftDecoder soft(64, 64, 2);
        CH264Parser parser;
        ASSERT_GT(parser.Parse(units[0].data(), units[0].size()), 0);
        // The real slice, lengthened to the size under test (its tail is never read as a header).
        Bytes unit(units[0]);
        // payload starts just after the one-byte NAL header, so subtracting one gives the offset
        // of the slice NAL unit in the access unit. Resizing to header + sliceBytes makes that NAL
        // unit exactly sliceBytes long, padded with 0x55.
        size_t header = size_t(parser.Slices()[0].nal.payload - units[0].data()) - 1;
        unit.resize(header + c.sliceBytes, 0x55);
        // The unit is parsed again so the parser's slice pointers refer to the enlarged copy, not
        // to units[0].
        ASSERT_EQ(parser.Parse(unit.data(), unit.size()), 1);
        CDXVADecoderH264 filler;
        Submit(filler, parser, unit, soft);
        auto frames = d3d9soft::TakeRecordedFrames();
        ASSERT_EQ(frames.size(), 1u);
        const auto* bitstream = frames[0].Find(DXVA2_BitStreamDateBufferType);
        EXPECT_EQ(bitstream->desc.DataSize, c.filled);
        EXPECT_EQ(Bytes(bitstream->bytes.begin(), bitstream->bytes.begin() + 3), (Bytes{0, 0, 1}));
        DXVA_Slice_H264_Short entry;
        std::memcpy(&entry, frames[0].Find(DXVA2_SliceControlBufferType)->bytes.data(), sizeof entry);
        // The single entry starts at offset 0, and its length counts the padding, matching
        // DataSize.
        EXPECT_EQ(entry.BSNALunitDataLocation, 0u);
        EXPECT_EQ(entry.SliceBytesInBuffer, c.filled);
    }
}

// raw 1 asks for long slice entries, one per slice. 320 x 240 is 20 x 15 = 300 macroblocks, and
// each slice must start where the previous one's count ends, leaving no gap.
TEST_F(Submission, LongSliceEntriesForEverySliceOfAPicture) {
    std::vector<Bytes> units = SplitAccessUnits(EncodeStream(320, 240, 1, "--slices 3"));
    SoftDecoder soft(320, 240, 1);
    CDXVADecoderH264 filler;
    CH264Parser parser;
    ASSERT_EQ(Submit(filler, parser, units[0], soft), 0);
    auto frames = d3d9soft::TakeRecordedFrames();
    const auto* control = frames.at(0).Find(DXVA2_SliceControlBufferType);
    ASSERT_EQ(control->bytes.size(), 3 * sizeof(DXVA_Slice_H264_Long));
    uint32_t mbs = 0;
    for (int i = 0; i < 3; ++i) {
        DXVA_Slice_H264_Long entry;
        std::memcpy(&entry, control->bytes.data() + i * sizeof entry, sizeof entry);
        EXPECT_EQ(entry.first_mb_in_slice, mbs);
        mbs += entry.NumMbsForSlice;
    }
    EXPECT_EQ(mbs, 20u * 15u);
}

TEST_F(Submission, BusyDecoderIsRetriedFortyNineTimesButNotFifty) {
    std::vector<Bytes> units = SplitAccessUnits(EncodeStream(64, 64, 2, "--bframes 0 --ref 1"));
    SoftDecoder soft(64, 64, 2);
    CDXVADecoderH264 filler;
    CH264Parser parser;
    // The adapter reports busy for the next 49 BeginFrame calls. The filler must keep calling
    // until the 50th succeeds.
    d3d9soft::SetBusyBeginFrames(49);
    int calls = d3d9soft::BeginFrameCalls();
    EXPECT_EQ(Submit(filler, parser, units[0], soft), 0);
    EXPECT_EQ(d3d9soft::BeginFrameCalls() - calls, 50);
    // With 50 busy calls every attempt fails. The filler must stop after 50 calls and the picture
    // is refused with -1.
    d3d9soft::SetBusyBeginFrames(50);
    calls = d3d9soft::BeginFrameCalls();
    EXPECT_EQ(Submit(filler, parser, units[1], soft), -1);
    EXPECT_EQ(d3d9soft::BeginFrameCalls() - calls, 50);
}
