// A page created through the provider, with host objects to serve it and a rectangle.
#pragma once

#include "devhost/EmfRecords.h"
#include "PluginSession.h"
#include "devhost/PageHostObjects.h"

#include <string>
#include <vector>

class PageSession : public PluginSession {
protected:
    static constexpr int kLeft = 40;
    static constexpr int kTop = 60;
    static constexpr int kRight = 400;
    static constexpr int kBottom = 300;

    void SetUp() override {
        PluginSession::SetUp();
        if (HasFatalFailure())
            return;
        m_services.cursor.nBar = 120;
        m_services.bars.date = [](int nBar) { return 20240000u + static_cast<unsigned>(nBar); };
        m_services.bars.time = [](int nBar) { return static_cast<unsigned>(nBar) * 100u; };
        m_services.bars.value = [](int nBar, int nLine) { return nBar + nLine / 10.0f; };
    }

    // A page that reads these lines from the observer file, given its context and rectangle.
    void* OpenPage(const std::string& fileBytes) {
        m_home.Write(m_home.ObserverFile(), fileBytes);
        void* pPage = CreatePage(2018);
        CallSlot<void>(pPage, slot::kSetContext, m_services.Context());
        CallSlot<void>(pPage, slot::kSetRect, kLeft, kTop, kRight, kBottom);
        m_log.Clear();
        return pPage;
    }

    std::vector<std::string> Paint(void* pPage) {
        return devhost::RecordPaint([&](HDC hDC) { CallSlot<void>(pPage, slot::kDraw, hDC); });
    }

    // The records every paint begins with.
    std::vector<std::string> Background() const {
        return {"bkcolor 101820", "fill 40,60,400,300", "bkmode 1", "textcolor DCC828"};
    }

    static std::string Text(int x, int y, const std::string& text) {
        return "text " + std::to_string(x) + "," + std::to_string(y) + " " + text;
    }

    // Where row i's value starts, for a line text of that width.
    static int ValueX(const std::string& line) {
        const int nOffset = devhost::TextWidth(line) + 20;
        return kLeft + 10 + (nOffset > 150 ? nOffset : 150);
    }

    devhost::CPageServices m_services{m_log};
};
