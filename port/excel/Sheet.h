// One worksheet part: its cells as read, and the edits that a result column makes.
#pragma once

#include "excel.h"

#include "XmlUtil.h"

#include <tinyxml2.h>

#include <map>
#include <string>
#include <vector>

namespace excel {

class SheetImpl {
public:
    static constexpr int32_t kMaxRow = 1048576;
    static constexpr int32_t kMaxColumn = 16384;

    SheetImpl(WorkbookImpl& book, std::string name, std::string part);

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    const std::string& Part() const { return m_part; }

    UsedRange GetUsedRange();
    Value GetValue(int32_t row, int32_t column);
    bool SetValue(int32_t row, int32_t column, const std::string& text);

    bool Dirty() const { return m_dirty; }
    std::string Serialize() const { return xml::Print(m_doc); }

private:
    struct Cell {
        tinyxml2::XMLElement* el = nullptr;
        Value value;
        bool counts = false;  // holds a value, a formula or a style: part of the used range
    };
    struct Row {
        tinyxml2::XMLElement* el = nullptr;
        std::map<int32_t, Cell> cells;
    };

    bool Load();
    Value Decode(tinyxml2::XMLElement* c) const;
    tinyxml2::XMLElement* SheetData();
    Row& RowFor(int32_t row);
    Cell& CellFor(Row& r, int32_t row, int32_t column);
    void DropFormula(tinyxml2::XMLElement* c);
    void UpdateDimension();

    WorkbookImpl& m_book;
    std::string m_name;
    std::string m_part;
    bool m_loaded = false;
    bool m_valid = false;
    bool m_dirty = false;
    tinyxml2::XMLDocument m_doc;
    std::map<int32_t, Row> m_rows;
};

}  // namespace excel
