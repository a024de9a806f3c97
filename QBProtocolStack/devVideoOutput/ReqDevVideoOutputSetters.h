// The option setters of one video output. Each copies its record at SetParams and writes it
// as the device names the option; none reads anything from the answer but "result".
#pragma once

#include "MatrixRecords.h"
#include "core/ReqBase.h"

template <class Record>
class CReqDevVideoOutputSetter : public CReqBase {
public:
    using CReqBase::CReqBase;
    void SetParams(const CReqEnvelope& envelope, const Record& record) {
        SetEnvelope(envelope);
        m_record = record;
    }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

protected:
    Record m_record{};
};

// "devVideoOutput.setMargin": "Rect", the four values in order.
class CReqDevVideoOutputSetMargin : public CReqDevVideoOutputSetter<VideoOutputMargin> {
public:
    CReqDevVideoOutputSetMargin() : CReqDevVideoOutputSetter("devVideoOutput.setMargin") {}
    int32_t EncodeParams(Json::Value& root) override;
};

// "devVideoOutput.setColor": the device spells brightness "birghtness".
class CReqDevVideoOutputSetColor : public CReqDevVideoOutputSetter<VideoOutputColor> {
public:
    CReqDevVideoOutputSetColor() : CReqDevVideoOutputSetter("devVideoOutput.setColor") {}
    int32_t EncodeParams(Json::Value& root) override;
};

// "devVideoOutput.setBackgroundColor": "color", the four values in order.
class CReqDevVideoOutputSetBackgroundColor : public CReqDevVideoOutputSetter<VideoOutputBackground> {
public:
    CReqDevVideoOutputSetBackgroundColor() : CReqDevVideoOutputSetter("devVideoOutput.setBackgroundColor") {}
    int32_t EncodeParams(Json::Value& root) override;
};

// "devVideoOutput.setSize": "size" [width, height].
class CReqDevVideoOutputSetSize : public CReqDevVideoOutputSetter<VideoOutputSize> {
public:
    CReqDevVideoOutputSetSize() : CReqDevVideoOutputSetter("devVideoOutput.setSize") {}
    int32_t EncodeParams(Json::Value& root) override;
};

// "devVideoOutput.layout": one layer's source and destination rects; "surface" and "enable"
// go as numbers, not booleans.
class CReqDevVideoOutputLayout : public CReqDevVideoOutputSetter<VideoOutputLayout> {
public:
    CReqDevVideoOutputLayout() : CReqDevVideoOutputSetter("devVideoOutput.layout") {}
    int32_t EncodeParams(Json::Value& root) override;
};

// "devVideoOutput.getAdapter" / "devVideoOutput.setAdapter": the connector kind, AUTO, VGA, TV
// or DVI. A number outside them is sent as "AUTO"; a word is read without regard to case.
class CReqDevVideoOutputAdapter : public CReqBase {
public:
    explicit CReqDevVideoOutputAdapter(bool get)
        : CReqBase(get ? "devVideoOutput.getAdapter" : "devVideoOutput.setAdapter"), m_get(get) {}
    void SetParams(const CReqEnvelope& envelope, int32_t adapter) {
        SetEnvelope(envelope);
        m_adapter = adapter;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Adapter() const { return m_adapter; }

private:
    bool m_get;
    int32_t m_adapter = -1;
};
