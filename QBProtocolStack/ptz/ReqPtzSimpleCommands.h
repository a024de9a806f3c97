// The PTZ commands that carry nothing but the instance.
#pragma once

#include "ptz/ReqPtzBase.h"

// Each class in this file keeps the base's empty params. Its body holds only method, session, id
// and the instance's "object", and its answer is the base's "result" flag.
class CReqPtzStopMove : public CReqPtzBase {
public:
    CReqPtzStopMove() : CReqPtzBase("ptz.stopMove") {}
};

class CReqPtzRestartPtz : public CReqPtzBase {
public:
    CReqPtzRestartPtz() : CReqPtzBase("ptz.restartPtz") {}
};

class CReqPtzSetHomePosition : public CReqPtzBase {
public:
    CReqPtzSetHomePosition() : CReqPtzBase("ptz.setHomePosition") {}
};

class CReqPtzGotoHomePosition : public CReqPtzBase {
public:
    CReqPtzGotoHomePosition() : CReqPtzBase("ptz.gotoHomePosition") {}
};

class CReqPtzAutoTour : public CReqPtzBase {
public:
    CReqPtzAutoTour() : CReqPtzBase("ptz.autoTour") {}
};
