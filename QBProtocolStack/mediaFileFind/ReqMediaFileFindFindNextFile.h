// "mediaFileFind.findNextFile": the next batch of at most `count` found files, in the device's
// order. The request owns the decoded items until its next decode or its end.
#pragma once

#include <memory>
#include <vector>

#include "core/ReqBase.h"
#include "mediaFileFind/MediaFileItem.h"

class CReqMediaFileFindFindNextFile : public CReqBase {
public:
    CReqMediaFileFindFindNextFile() : CReqBase("mediaFileFind.findNextFile") {}
    void SetParams(const CReqEnvelope& envelope, int32_t count) {
        SetEnvelope(envelope);
        m_count = count;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;

    size_t ItemCount() const { return m_items.size(); }
    const MediaFileItem* Item(size_t index) const { return index < m_items.size() ? m_items[index].get() : nullptr; }

private:
    int32_t m_count = 0;
    std::vector<std::unique_ptr<MediaFileItem>> m_items;
};
