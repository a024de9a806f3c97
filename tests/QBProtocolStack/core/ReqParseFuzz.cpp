#include "QBProtocolStack/core/ReqParseFuzz.h"

#include <cstring>
#include <string>
#include <vector>

#include "accessControl/ReqAccessControlGetDoorStatus.h"
#include "accessControl/ReqAccessControlGetDoorWorkMode.h"
#include "accessControl/ReqAccessControlGetLockVersion.h"
#include "accessControlManager/ReqAccessControlManagerGetCaps.h"
#include "eventManager/ReqEventManagerAttach.h"
#include "eventManager/ReqEventManagerDetach.h"
#include "eventManager/ReqEventManagerGetCaps.h"
#include "client/ReqEventNotifyServerToClient.h"
#include "core/ReqGeneric.h"
#include "global/ReqGlobalKeepAlive.h"
#include "global/ReqGlobalLogin.h"
#include "global/ReqGlobalLogout.h"
#include "core/ReqNamedFactoryInstance.h"
#include "core/ReqNamedGetCaps.h"
#include "core/ReqNamedListMethod.h"
#include "core/ReqBodyWriter.h"

void FuzzRequestParsers(const uint8_t* data, size_t size) {
    // The readers get the bytes in a buffer of exactly that size (no terminator beyond it), as
    // an answer cut from a packet would be, and once more NUL-terminated as the send-and-wait
    // hands answers over.
    std::vector<char> exact(data, data + size);
    const std::string terminated(reinterpret_cast<const char*>(data), size);
    const auto length = static_cast<uint32_t>(size);

    uint32_t port = 0;
    ReadLoginProbeReply(data, size, port);

    for (const char* text : {static_cast<const char*>(exact.data()), terminated.c_str()}) {
        CReqBase base("a.b");
        base.Parse(text, length);
        base.ParseEx(text, length / 2, length - length / 2);

        CReqGeneric generic("a.b");
        generic.Parse(text, length);
        WriteReqBody(generic.GetResult());

        CReqNamedListMethod list("a.listMethod");
        list.Parse(text, length);
        CReqNamedListMethod2 list2("a.listMethod");
        list2.Parse(text, length);
        CReqNamedFactoryInstance factory("a.factory.instance");
        factory.Parse(text, length);
        CReqNamedGetCaps caps("a.getCaps");
        caps.Parse(text, length);

        for (int32_t stage : {kLoginStageProbe, kLoginStageFirst, kLoginStageSecond}) {
            GlobalLoginParam param{};
            param.stage = stage;
            CReqGlobalLogin login;
            login.SetParams(param);
            login.Parse(text, length);
            // Whatever the answer left in the challenge must still encode safely.
            param.userName = "u";
            param.password = "p";
            std::memcpy(&param.challenge, &login.Result().challenge, sizeof(param.challenge));
            login.SetParams(param);
            uint32_t packetLength = 0;
            login.EncodePacket(packetLength);
        }
        CReqAccessControlGetDoorStatus doorStatus;
        doorStatus.Parse(text, length);
        CReqAccessControlGetDoorWorkMode workMode;
        workMode.Parse(text, length);
        CReqAccessControlGetLockVersion lockVersion;
        lockVersion.Parse(text, length);
        CReqAccessControlManagerGetCaps doorCaps;
        doorCaps.Parse(text, length);
        CReqEventManagerAttach attach;
        attach.Parse(text, length);
        CReqEventManagerDetach detach;
        detach.Parse(text, length);
        CReqEventManagerGetCaps eventCaps;
        eventCaps.Parse(text, length);

        // The event stream at every split between its JSON text and its binary part; the items
        // are freed half by the reader, half with the object.
        for (uint32_t jsonLength : {length, length / 2, length > 0 ? 1u : 0u}) {
            CReqEventNotifyServerToClient stream;
            stream.ParseEx(text, jsonLength, length - jsonLength);
            if (jsonLength != length / 2) {
                for (const EventStreamItemPtr& item : stream.TakeEvents())
                    if (item->record && item->record->data) {
                        // Every delivered block is readable over its whole size.
                        volatile unsigned char sum = 0;
                        const auto* bytes = static_cast<const unsigned char*>(item->record->data);
                        for (uint32_t i = 0; i < item->record->dataSize; ++i) sum = static_cast<unsigned char>(sum + bytes[i]);
                    }
            }
        }

        CReqGlobalKeepAlive keepAlive;
        keepAlive.Parse(text, length);
        CReqGlobalLogout logout;
        logout.Parse(text, length);
    }
}
