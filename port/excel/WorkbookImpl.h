// A workbook package: where its parts are, its shared strings and sheets, and its saving.
#pragma once

#include "Package.h"
#include "Sheet.h"
#include "XmlUtil.h"

#include <memory>
#include <string>
#include <vector>

namespace excel {

class WorkbookImpl {
public:
    // Reads the file; null with `error` when it is not an .xlsx workbook that can be read.
    static std::unique_ptr<WorkbookImpl> FromFile(const std::string& path, std::string& error);
    // A new workbook holding one empty sheet "Sheet1".
    static std::unique_ptr<WorkbookImpl> New();

    size_t SheetCount() const { return m_sheets.size(); }
    SheetImpl* Sheet(size_t index) { return index < m_sheets.size() ? m_sheets[index].get() : nullptr; }
    size_t ActiveIndex() const { return m_activeTab; }
    SheetImpl* AddSheet(const std::string& name);
    bool RenameSheet(const std::string& part, const std::string& name);

    const std::string* SharedString(size_t index) const;
    std::optional<std::string> ReadPart(const std::string& name) const { return m_pkg.Read(name); }
    // A formula was overwritten: the calculation chain no longer matches the sheets.
    void NoteFormulaDropped() { m_formulaDropped = true; }

    bool SaveAs(const std::string& path, std::string& error);
    std::string fullName;

private:
    struct Rel {
        std::string id, type, target;
    };

    bool Init(std::string& error);
    std::vector<Rel> ReadRels(const std::string& part);
    void RemoveCalcChain();

    Package m_pkg;
    std::string m_workbookPart;
    std::string m_relsPart;
    tinyxml2::XMLDocument m_workbookDoc;
    std::vector<std::unique_ptr<SheetImpl>> m_sheets;
    std::vector<std::string> m_shared;
    std::string m_calcChainPart;
    size_t m_activeTab = 0;
    bool m_formulaDropped = false;
};

// "xl/worksheets/sheet1.xml" from the relationship target "worksheets/sheet1.xml" of the part
// "xl/workbook.xml"; empty when the target leaves the package.
std::string ResolvePartName(const std::string& source, const std::string& target);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, keeping the
// mode of the file it replaces.
bool ReplaceFile(const std::string& path, const std::vector<char>& bytes, std::string& error);

}  // namespace excel
