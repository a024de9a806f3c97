// A workbook package: where its parts are, its shared strings and sheets, and its saving.
#pragma once

#include "Package.h"
#include "SharedStrings.h"
#include "Sheet.h"
#include "XmlUtil.h"

#include <functional>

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

    const SharedStrings& Shared() const { return m_shared; }
    bool ReadPart(const std::string& name, std::string& out, std::string& error) const {
        return m_pkg.Read(name, out, error);
    }
    // A formula was overwritten: the calculation chain no longer matches the sheets.
    void NoteFormulaDropped() { m_formulaDropped = true; }

    bool SaveAs(const std::string& path, std::string& error);
    std::string fullName;

private:
    struct Rel {
        std::string id, type, target;
    };

    bool Init(std::string& error);
    // The relationships of a part; false with `error` when its relationships part is missing
    // or cannot be read.
    bool ReadRels(const std::string& part, std::vector<Rel>& rels, std::string& error);
    void RemoveCalcChain();

    Package m_pkg;
    std::string m_workbookPart;
    std::string m_relsPart;
    tinyxml2::XMLDocument m_workbookDoc;
    std::vector<std::unique_ptr<SheetImpl>> m_sheets;
    SharedStrings m_shared;
    std::string m_calcChainPart;
    size_t m_activeTab = 0;
    bool m_formulaDropped = false;
};

// "xl/worksheets/sheet1.xml" from the relationship target "worksheets/sheet1.xml" of the part
// "xl/workbook.xml"; empty when the target leaves the package.
std::string ResolvePartName(const std::string& source, const std::string& target);

// Lets `write` fill a temporary file beside `path` and renames it over `path`, keeping the mode
// of the file it replaces; `write` gives its reason in `error` when it fails.
bool ReplaceFile(const std::string& path, const std::function<bool(int fd, std::string& error)>& write,
                 std::string& error);
bool WriteAll(int fd, const char* data, size_t size);

}  // namespace excel
