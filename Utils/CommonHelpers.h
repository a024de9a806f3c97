// The SDK's common text and value helpers in one include.
#pragma once

#include "ByteOrder.h"
#include "DebugTrace.h"
#include "MD5Text.h"
#include "SequenceNumber.h"
#include "TextConvert.h"
#include "TextSearch.h"
