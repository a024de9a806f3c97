// Reads a "params"."list" of names (storage devices, work directories): each element as text
// converted from UTF-8, in answer order; nothing unless it is an array with elements.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

void ReadNameCollect(const Json::Value& root, std::vector<std::string>& names);
