/*
 * Copies the live-view request member by member through CVersionedCopy: the play URL, the window,
 * and the data and disconnect callbacks with their user values.
 */
#include "ParamConvert.h"
#include "VersionedCopy.h"

void ParamConvertRealPlayParam(const RealPlayParams* source, RealPlayParams* destination) {
    CVersionedCopy<RealPlayParams> copy(source, destination);
    copy.Value(&RealPlayParams::playUrl);
    copy.Value(&RealPlayParams::dataCallback);
    copy.Value(&RealPlayParams::dataUser);
    copy.Value(&RealPlayParams::window);
    copy.Value(&RealPlayParams::disconnectCallback);
    copy.Value(&RealPlayParams::disconnectUser);
}
