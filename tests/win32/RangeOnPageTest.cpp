// The checker's word on a condition that a value equal to its bound meets, against the
// page the module paints for that value: at magnitudes below, at and above the point where
// the tolerance is lost in a double sum, and where it is lost in x87's wider one.
#include "PageSession.h"
#include "checker/ObserverCheck.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Number(double dValue, const char* pszFormat) {
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, dValue);
    return sz;
}

struct SRow {
    std::string strLine; // code page 936
    bool bOk;            // the value equal to the bound earns the mark
    bool bNeverWarned;   // the checker says it never shows OK
};

class RangeOnPage : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_services.lineIndex.lines["K"] = 0;
        m_services.bars.value = [this](int, int) { return m_fValue; };
    }

    float m_fValue = 0;
};

TEST_F(RangeOnPage, ABoundItselfShowsOkAndTheCheckerAgrees) {
    for (const double dMagnitude : {1.0, 16777216.0, 134217728.0, 268435456.0, -268435456.0,
                                    274877906944.0, 549755813888.0}) {
        m_fValue = static_cast<float>(dMagnitude);
        const std::string strValue = Number(dMagnitude, "%.9g");
        const std::string strAbove = Number(std::nextafter(m_fValue, INFINITY), "%.9g");
        SCOPED_TRACE(strValue);
        const std::vector<SRow> rows = {
            {"一分钟线本股票K在" + strValue + "至" + strValue + "之间", true, false},
            {"一分钟线本股票K在" + strAbove + "至" + strValue + "之间", false, true},
            {"K==" + strValue, true, false},
            {"K>=" + strValue, false, false},
            {"K<=" + strValue, false, false},
        };
        std::string strFile;
        CStringList lines;
        std::vector<std::string> expected = Background();
        expected.push_back(Header());
        for (size_t i = 0; i < rows.size(); ++i) {
            strFile += rows[i].strLine + "\r\n";
            lines.AddTail(CString(rows[i].strLine.c_str()));
            expected.push_back(Text(kTextLeft, RowY(i), rows[i].strLine));
            expected.push_back(Text(ValueX(rows[i].strLine), RowY(i),
                                    Number(dMagnitude, "%.3f") + (rows[i].bOk ? "   OK" : "")));
        }
        void* pPage = OpenPage(strFile);
        EXPECT_TRUE(SameRecords(Paint(pPage), expected));
        ReleasePage(pPage);

        const std::vector<checker::SLineReport> reports = checker::CheckObserverLines(lines, {});
        ASSERT_EQ(reports.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool bWarned = !reports[i].warnings.empty();
            EXPECT_EQ(bWarned, rows[i].bNeverWarned) << rows[i].strLine;
            if (bWarned) {
                EXPECT_NE(reports[i].warnings[0].find("[range-reversed]"), std::string::npos);
            }
        }
    }
}

} // namespace
