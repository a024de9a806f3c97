// The job buttons of the batch page: a card with the job's icon at its left, in the four looks
// of a button. The card's right part stays free for the page's own texts.
#pragma once

#include <QImage>

#include "SkinPalette.h"

namespace skin {

enum class Job { Template, ModifyIp, CreatePassword, ModifyPassword, Upgrade, WhiteList, BlackList, Encode };

QImage JobButton(Job job, int w, int h, State state);

}  // namespace skin
