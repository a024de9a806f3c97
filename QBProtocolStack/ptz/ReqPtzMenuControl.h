// "ptz.menuControl": one key of the camera's on-screen menu, sent as its word.
#pragma once

#include "ptz/ReqPtzBase.h"

class CReqPtzMenuControl : public CReqPtzBase {
public:
    CReqPtzMenuControl() : CReqPtzBase("ptz.menuControl") {}
    void SetParams(const CReqEnvelope& envelope, int32_t key) {
        SetEnvelope(envelope);
        m_key = key;
    }

    // The key's word; the empty word for a number outside 0 to 7.
    static const char* KeyWord(int32_t key);

protected:
    bool WriteParams(Json::Value& params) const override;

private:
    int32_t m_key = QB_PTZ_KEY_ENTER;
};
