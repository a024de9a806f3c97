/*
 * Converts the MonitorWall table between JSON and wall records whose blocks and outputs are
 * separate arrays. Encoding walks each record's pBlocks and pOutputs up to their capacities.
 * Decoding fills an OwnedMonitorWall's blocks and outputs vectors, calls Link, and moves the wall
 * into m_walls. Both directions share m_walls, so a decode replaces whatever SetTable put there.
 */
#include "configManager/ReqConfigMonitorWall.h"

#include "JsonRead.h"
#include "JsonString.h"
#include "core/RecordText.h"

namespace {

// The rect is sent as [left, top, right, bottom], the same order ReadRect reads back.
Json::Value RectArray(const MonitorWallRect& rect) {
    Json::Value values(Json::arrayValue);
    values.append(Json::Int(rect.nLeft));
    values.append(Json::Int(rect.nTop));
    values.append(Json::Int(rect.nRight));
    values.append(Json::Int(rect.nBottom));
    return values;
}

// The rect of a "Rect" of exactly four values; otherwise all zero, dwSize included.
MonitorWallRect ReadRect(const Json::Value& rect) {
    MonitorWallRect r{};
    if (!rect.isArray() || rect.size() != 4) return r;
    r.dwSize = sizeof(MonitorWallRect);
    r.nLeft = JsonReadInt32(rect[0]);
    r.nTop = JsonReadInt32(rect[1]);
    r.nRight = JsonReadInt32(rect[2]);
    r.nBottom = JsonReadInt32(rect[3]);
    return r;
}

// Uses the same true flag as the GetJsonString calls in DecodeTable, so names are written and read
// the same way.
void PutText(Json::Value& value, const std::string& text) { SetJsonString(value, text.c_str(), true); }

}  // namespace

bool CReqConfigMonitorWall::EncodeTable(Json::Value& table) {
    for (Json::ArrayIndex i = 0; i < m_walls.size(); ++i) {
        const MonitorWallRecord& wall = m_walls[i].record;
        // Indexing by i creates the element, so the table becomes an array of m_walls.size()
        // entries; an empty list leaves it null.
        Json::Value& entry = table[i];
        PutText(entry["Name"], FixedText(wall.szName));
        entry["GridLine"] = Json::Int(wall.nGridLine);
        entry["GridColumn"] = Json::Int(wall.nGridColumn);
        Json::Value& blocks = entry["Blocks"];
        blocks = Json::Value(Json::arrayValue);
        // Capacity, not nBlockCount, bounds the loop, so every slot of the caller's array is sent.
        // A null pBlocks sends an empty "Blocks" array.
        for (int32_t j = 0; wall.pBlocks && j < wall.nBlockCapacity; ++j) {
            const MonitorWallBlock& block = wall.pBlocks[j];
            Json::Value& b = blocks[static_cast<Json::ArrayIndex>(j)];
            b["Line"] = Json::Int(block.nLine);
            b["Column"] = Json::Int(block.nColumn);
            b["Rect"] = RectArray(block.stuRect);
            Json::Value& outputs = b["VideoOutputs"];
            outputs = Json::Value(Json::arrayValue);
            for (int32_t k = 0; block.pOutputs && k < block.nOutputCapacity; ++k) {
                const MonitorWallOutput& output = block.pOutputs[k];
                Json::Value& o = outputs[static_cast<Json::ArrayIndex>(k)];
                const std::string device = FixedText(output.szDevice);
                // An empty device name goes out as "Local", so decoding the same table reads
                // "Local" back rather than an empty text.
                PutText(o["Device"], device.empty() ? "Local" : device);
                o["Channel"] = Json::Int(output.nChannel);
                PutText(o["Name"], FixedText(output.szName));
            }
        }
    }
    return true;
}

bool CReqConfigMonitorWall::DecodeTable(const Json::Value& table) {
    // Clearing first means a second decode replaces the first one's walls instead of appending to
    // them.
    m_walls.clear();
    // A missing or non-array table counts as success with no walls.
    if (!table.isArray()) return true;
    for (const Json::Value& entry : table) {
        // Null elements are skipped, so m_walls can be shorter than the table and its indexes need
        // not match the table's.
        if (entry.isNull()) continue;
        OwnedMonitorWall wall;
        wall.record.dwSize = sizeof(MonitorWallRecord);
        wall.record.nGridLine = JsonReadInt32(JsonMember(entry, "GridLine"));
        wall.record.nGridColumn = JsonReadInt32(JsonMember(entry, "GridColumn"));
        GetJsonString(JsonMember(entry, "Name"), wall.record.szName, sizeof wall.record.szName, true);
        const Json::Value& blocks = JsonMember(entry, "Blocks");
        if (blocks.isArray() && blocks.size() > 0) {
            // Blocks and output lists are sized together, one list per block, so outputs[j]
            // belongs to blocks[j] even when block j has no outputs.
            wall.blocks.resize(blocks.size());
            wall.outputs.resize(blocks.size());
            // Count and capacity both take the array's size: a table of 6 blocks gives 6 and 6.
            wall.record.nBlockCapacity = wall.record.nBlockCount = static_cast<int32_t>(blocks.size());
            for (Json::ArrayIndex j = 0; j < blocks.size(); ++j) {
                const Json::Value& b = blocks[j];
                MonitorWallBlock& block = wall.blocks[j];
                // Zeroing first leaves the output counts and pointer at 0 for a block whose
                // outputs are skipped below.
                block = MonitorWallBlock{};
                block.dwSize = sizeof(MonitorWallBlock);
                block.nLine = JsonReadInt32(JsonMember(b, "Line"));
                block.nColumn = JsonReadInt32(JsonMember(b, "Column"));
                block.stuRect = ReadRect(JsonMember(b, "Rect"));
                const Json::Value& outputs = JsonMember(b, "VideoOutputs");
                // A block with no "VideoOutputs" keeps an empty list and zero counts.
                if (!outputs.isArray() || outputs.size() == 0) continue;
                std::vector<MonitorWallOutput>& list = wall.outputs[j];
                list.resize(outputs.size());
                block.nOutputCapacity = block.nOutputCount = static_cast<int32_t>(outputs.size());
                for (Json::ArrayIndex k = 0; k < outputs.size(); ++k) {
                    MonitorWallOutput& output = list[k];
                    output = MonitorWallOutput{};
                    output.dwSize = sizeof(MonitorWallOutput);
                    output.nChannel = JsonReadInt32(JsonMember(outputs[k], "Channel"));
                    GetJsonString(JsonMember(outputs[k], "Device"), output.szDevice, sizeof output.szDevice, true);
                    GetJsonString(JsonMember(outputs[k], "Name"), output.szName, sizeof output.szName, true);
                }
            }
        }
        // Link is called only after every vector holds its final size, so no later resize moves
        // what it links.
        wall.Link();
        m_walls.push_back(std::move(wall));
    }
    return true;
}
