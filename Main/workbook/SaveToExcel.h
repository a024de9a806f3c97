// The tool's access to workbooks: one object holds one short stretch of work on one workbook
// file (open, test the write-back, read a sheet or write results, save, close), on the GUI
// thread. It drives the workbook layer of port/excel, which reads and writes the .xlsx file
// itself, so no office program is needed.
#pragma once

#include "batch/DeviceDescription.h"
#include "workbook/DeviceTemplate.h"

#include <excel.h>

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSaveToExcel : public QObject {
    Q_OBJECT

public:
    // The answers the availability test is made of; tests set them to reach the answers 1
    // and 2, which the workbook layer, always present, never gives.
    struct OfficeProbe {
        bool registered = true;
        bool excel = true;
        bool wps = false;
    };
    static void SetOfficeProbeForTest(std::optional<OfficeProbe> probe);

    CSaveToExcel();
    ~CSaveToExcel() override;

    // 0 usable, 2 only the other office suite, 1 none.
    int CheckExcelInstalled();
    bool IsOfficeRegistered();

    // Keeps the path and opens the workbook. A file that does not open leaves a new empty
    // workbook in its place, which is never saved (see SaveAsExcel). False when the
    // workbook path cannot be kept in a job record (longer than 255 bytes): the results
    // would go to another file; GetErrorText says so.
    bool OpenExcel(std::string path);
    // Saves the open workbook under the path; false when the workbook did not come from a
    // file that opened, or the file cannot be written back (held by another program).
    bool SaveAsExcel(std::string path);
    // Closes without saving and ends the session; always true.
    bool CloseExcel();

    bool SetSheetName(std::string key, std::string name);
    bool SelectSheet(std::string key);

    // Sheet readers: one record per row after the used range's title row.
    void ReadUpgradeSheet(std::vector<DEVICE_BATCHTEMPLATE>& records);
    void ReadWhiteListSheet(std::vector<DEVICE_ADDWHITETEMPLATE>& records);
    void ReadBlackListSheet(std::vector<DEVICE_ADDBLACKTEMPLATE>& records);
    void ReadModifyIPSheet(std::vector<DEVICE_IPMODIFYTEMPLATE>& records);
    void ReadPasswordSheet(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records);
    void ReadEncodeSheet(std::vector<DEVICE_CFGENCODETEMPLATE>& records);

    // Result writers: one cell per record in the sheet's result column, from the row under
    // the used range's first row, in vector order. They never save.
    void WriteUpgradeResult(std::vector<std::shared_ptr<DEVICE_BATCHTEMPLATE>>& records);
    void WriteWhiteListResult(std::vector<DEVICE_ADDWHITETEMPLATE>& records);
    void WriteBlackListResult(std::vector<DEVICE_ADDBLACKTEMPLATE>& records);
    void WriteModifyIPResult(std::vector<DEVICE_IPMODIFYTEMPLATE>& records);
    void WriteModifyPwdResult(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records);
    void WriteCreatPwdResult(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records);
    // rebootFlag 0 adds ",Reboot failed" to the texts of partly failed devices.
    void WriteEncodeResult(std::vector<DEVICE_CFGENCODETEMPLATE>& records, int rebootFlag);

    // A device list on the workbook's active sheet: nine titles in row 1, one device a row.
    // False only without a workbook; true without writing when there is no active sheet.
    bool WriteDeviceHeader();
    // Adds the device in the row under the current sheet's used range; always true.
    bool AppendDeviceRow(const DeviceDescription* device);
    // One element per row of the active sheet after the used range's title row.
    void ReadDeviceSheet(std::vector<DEVICE_LISTTEMPLATE>& devices);

    // Why the last OpenExcel or SaveAsExcel failed, for the user; empty when nothing failed.
    const std::string& GetErrorText() const { return m_errorText; }
    const std::string& GetWorkbookPath() const { return m_workbookPath; }
    // The worksheet that the last reader, writer or SelectSheet chose, and the open workbook
    // (the writers work on them); null when there is none.
    excel::Worksheet* GetCurrentSheet() const { return m_currentSheet; }
    excel::Workbook* GetWorkbook() const { return m_workbook; }
    bool GetDisplayAlerts() const { return m_application && m_application->DisplayAlerts(); }

private:
    // Makes the sheet at the position the current one; null when the workbook lacks it.
    excel::Worksheet* UseSheet(int32_t position);
    // Rows after the title row of the used range, up to its last row.
    template <typename Record, typename Fill>
    void ReadRows(int32_t position, std::vector<Record>& records, Fill fill);
    // Sets cell (first row of the used range + 1 + i, column) to text(i) for each i < count.
    template <typename Text>
    void WriteColumn(int32_t position, int32_t column, size_t count, Text text);

    std::unique_ptr<excel::Application> m_application;
    excel::Workbooks* m_workbooks = nullptr;
    excel::Workbook* m_workbook = nullptr;
    excel::Worksheet* m_currentSheet = nullptr;
    std::map<std::string, std::string> m_sheetNames;
    std::string m_workbookPath;
    bool m_standIn = false;  // the open workbook replaces one that did not open
    std::string m_errorText;
};

// Eight characters for the low eight bits of the value, bit 0 first.
std::string ByteToBitString(int value);

// The path as the spreadsheet application was given it: '/' becomes '\', and a doubled
// separator right after the first of three components ("C://book.xlsx") becomes one.
// Real paths stay as they are on this system; this is kept for what it tells of the old form.
std::string NormalizeWorkbookPath(const std::string& path);

// Longest workbook path a job record can hold.
constexpr size_t kMaxWorkbookPath = sizeof(DEVICE_BATCHTEMPLATE::szExcelPath) - 1;
