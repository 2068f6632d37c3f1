// A host built with Microsoft's C++ ABI (clang for i686-pc-windows-msvc, linked by lld)
// drives the module through its whole life, the compiler making every table and every
// call: the export, the handshake, the provider, a page with its paint, menu, editor,
// repaints and commands, the releases, the unload. Usage: msvc_host DLL. Prints one line
// per failed check; exit status 1 when any failed, 2 for a usage error.

#include "ChartWindow.h"
#include "DialogScript.h"
#include "HomeFolder.h"
#include "HostObjects.h"
#include "ObserverRows.h"

namespace {

using GetPluginObject = void*(__stdcall*)(int nKind, int nInterfaceId);

constexpr RECT kPageRect = {40, 60, 400, 300};
// The code the descriptor must announce and the one notification OnNotify acts on; Handshake also
// sends its neighbour 26001, which must do nothing.
constexpr int kNotifyCode = 26000;
// Control ids of the editor's list and delete button, the same values as IDC_LINES and IDC_DELETE
// in the module's resources.
constexpr int kEditorLines = 2000;
constexpr int kEditorDelete = 2002;

// The provider's class identifier, and the class it accepts, in their in-memory bytes.
constexpr BYTE kClassId[16] = {0x8B, 0xC8, 0x8B, 0x1A, 0x78, 0x08, 0x6D, 0x4A,
                               0x8F, 0xFC, 0x07, 0x47, 0xA0, 0x25, 0x9E, 0xD7};
constexpr GUID kAcceptedClass = {
    0x120F552E, 0x59CE, 0x4D86, {0x8E, 0x8E, 0x73, 0x55, 0x47, 0x28, 0x37, 0x83}};

// Each row gives the file's line, the name looked up, its index in the chart, how many bars back
// it reads and whether its condition holds. At bar 36 this one is 8.5 + 9 = 17.5.
constexpr SObserverRow kMa1 = {"MA.MA1", "MA.MA1", 0, 0, false};
// Reads two bars before the cursor: bar 34 gives 100 + 8.5 = 108.5.
constexpr SObserverRow kMa2TwoBack = {"MA.MA2[2]", "MA.MA2", 1, 2, false};
// The value is exactly 5: ">=" wants more than the threshold.
constexpr SObserverRow kKdjAtLeast = {"KDJ.K>=5", "KDJ.K", 2, 0, false};
// The value is -4.25 + 9 = 4.75, below 4.99, so this condition holds.
constexpr SObserverRow kRsiAtMost = {"RSI.RSI1<=4.99", "RSI.RSI1", 3, 0, true};
// The value is exactly the upper bound, which the range takes in.
constexpr SObserverRow kKdjRange = {"一分钟线本股票KDJ.D在10至20之间", "KDJ.D", 4, 0, true};
// The chart has no such line, hence index -1; the row still belongs to the file and to the edited
// list.
constexpr SObserverRow kUnknown = {"NOPE==1", "NOPE", -1, 0, false};

constexpr SRowList kFileRows = {
    {&kMa1, &kMa2TwoBack, &kKdjAtLeast, &kRsiAtMost, &kKdjRange, &kUnknown}, 6};
// What the editor leaves: the second line deleted.
constexpr SRowList kEditedRows = {{&kMa1, &kKdjAtLeast, &kRsiAtMost, &kKdjRange, &kUnknown}, 5};

// The program's one argument, unquoted.
CText ModulePath() {
    // The entry point below receives no argument vector, so the raw command line is cut by hand.
    // The program's own name is skipped first, up to its closing quote or, unquoted, up to the
    // first space.
    const char* p = GetCommandLineA();
    const char chEnd = *p == '"' ? '"' : ' ';
    if (*p == '"')
        ++p;
    while (*p && *p != chEnd)
        ++p;
    if (*p == chEnd)
        ++p;
    while (*p == ' ')
        ++p;
    CText path;
    const bool bQuoted = *p == '"';
    if (bQuoted)
        ++p;
    // An unquoted path ends at the first space, so one that contains spaces must be quoted. What
    // follows is ignored, and a missing argument leaves the path empty, which Run takes as a usage
    // error.
    while (*p && *p != (bQuoted ? '"' : ' '))
        path.Append(p++, 1);
    return path;
}

// Makes a null string visible in a failed comparison instead of reading through it.
CText TextAt(const char* psz) {
    return psz ? CText(psz) : CText("(null)");
}

// Compares the addresses as they stand, without adjusting between interfaces, so a QueryInterface
// that answers with the wrong sub-object is caught.
bool CheckPointer(const void* pActual, const void* pExpected, const char* pszWhat) {
    return Check(pActual == pExpected, pszWhat);
}

// The clipboard's text of the code page.
CText ClipboardText(HWND hOwner) {
    // Stays empty when the clipboard does not open or holds no text, so the caller's comparison
    // then fails.
    CText text;
    if (!Check(OpenClipboard(hOwner) != 0, "the clipboard opens"))
        return text;
    // The clipboard owns this handle: the text is copied and the handle unlocked, not freed, all
    // before CloseClipboard.
    if (HANDLE hData = GetClipboardData(kClipboardText)) {
        if (const char* psz = static_cast<const char*>(GlobalLock(hData))) {
            text.Append(psz);
            GlobalUnlock(hData);
        }
    }
    CloseClipboard();
    return text;
}

// TakeUpdate starts afresh each time, so a call judges only what was invalidated since the one
// before. The bounds must match exactly: a larger area fails just as a smaller one does.
void CheckUpdate(CChartWindow& chart, const char* pszWhat) {
    bool bErased = false;
    const RECT rc = chart.TakeUpdate(bErased);
    Check(rc.left == kPageRect.left && rc.top == kPageRect.top && rc.right == kPageRect.right &&
              rc.bottom == kPageRect.bottom,
          pszWhat);
    Check(bErased, "the page asks for its background to be erased");
}

// The export: kind 1 only, and only the plug-in's interface ids.
void CheckExport(GetPluginObject pfnGet) {
    Check(pfnGet(2, 1) == nullptr, "kind 2 gives no object");
    Check(pfnGet(1, 2) == nullptr, "interface id 2 gives no object");
    // A further object, reached through its second and third interfaces.
    auto* pLogin = static_cast<IPluginNeedLoginNotify*>(pfnGet(1, 85));
    if (!Check(pLogin != nullptr, "id 85 gives the login interface of a new object"))
        return;
    // A pointer from the export or from QueryInterface already points at the sub-object asked for,
    // so it may be cast only to the type of that id; a static_cast from void corrects nothing.
    auto* pOther = static_cast<IPlugin*>(pLogin->QueryInterface(1));
    if (!Check(pOther != nullptr, "the login interface answers id 1"))
        return;
    auto* pRegular = static_cast<IPluginRegularDLL*>(pLogin->QueryInterface(91));
    CheckPointer(pOther->QueryInterface(91), pRegular, "both interfaces answer 91 alike");
    CheckPointer(pRegular->QueryInterface(85), pLogin, "the regular-DLL interface answers 85");
    // QueryInterface counts no references, so this one Release ends the whole object, and pLogin
    // and pRegular must not be used after it.
    pOther->Release();
}

void CheckPluginObject(IPlugin* pPlugin) {
    auto* pRegular = static_cast<IPluginRegularDLL*>(pPlugin->QueryInterface(91));
    auto* pLogin = static_cast<IPluginNeedLoginNotify*>(pPlugin->QueryInterface(85));
    if (!Check(pRegular && pLogin, "the plug-in answers ids 91 and 85"))
        return;
    // The casts to void compare raw addresses, as pointers to unrelated interfaces cannot be
    // compared directly. Three bases, each with its own table, must give three addresses.
    Check(static_cast<void*>(pRegular) != pPlugin && static_cast<void*>(pLogin) != pPlugin &&
              static_cast<void*>(pLogin) != pRegular,
          "each interface is a sub-object of its own");
    CheckPointer(pPlugin->QueryInterface(0), pPlugin, "id 0 gives the plug-in itself");
    CheckPointer(pRegular->QueryInterface(1), pPlugin, "the regular-DLL interface answers id 1");
    CheckPointer(pLogin->QueryInterface(1), pPlugin, "the login interface answers id 1");
    CheckPointer(pPlugin->QueryInterface(2018), nullptr, "the plug-in has no interface 2018");
    CheckNumber(pLogin->WantsLoginNotify(), 1, "WantsLoginNotify");
    pLogin->OnLoginNotify();
    // As the host's message loop calls them: a message of no window is not translated; the
    // first idle call asks for more, the second does not.
    MSG msg = {};
    CheckNumber(pRegular->PreTranslateMessage(&msg), 0, "PreTranslateMessage of a null message");
    Check(pRegular->OnIdle(0) != 0, "OnIdle(0) asks for more idle time");
    CheckNumber(pRegular->OnIdle(1), 0, "OnIdle(1)");

    const char* const* ppDependencies = pPlugin->GetDependencies();
    CheckPointer(pPlugin->GetDependencies(), ppDependencies, "the same dependency list each time");
    CheckText(TextAt(ppDependencies[0]), CText("Pelmora.dll"), "first dependency");
    CheckText(TextAt(ppDependencies[1]), CText("PelmoraUI.dll"), "second dependency");
    CheckPointer(ppDependencies[2], nullptr, "the dependency list ends in null");

    const SPluginDescriptor* pDescriptor = pPlugin->GetDescriptor();
    CheckPointer(pPlugin->GetDescriptor(), pDescriptor, "the same descriptor each time");
    CheckNumber(pDescriptor->nNotifyCode, kNotifyCode, "descriptor's notification code");
    CheckNumber(pDescriptor->nParam, 0, "descriptor's parameter");
    CheckNumber(pDescriptor->pfnCallback(), 0, "descriptor's callback");
}

// Initialize and the notifications; gives the provider the module registered.
IGoodsCornerPageProvider* Handshake(IPlugin* pPlugin, CPluginHost& host, CCallLog& log) {
    // Initialize has to come first: it stores the host's services, without which OnNotify returns
    // at once. Each Take empties the log, so a check sees only the calls made since the one
    // before.
    CheckNumber(pPlugin->Initialize(&host), 1, "Initialize");
    CheckText(log.Take(), CText("QueryService 100"), "Initialize's host calls");
    pPlugin->OnNotify(kNotifyCode + 1);
    pPlugin->OnNotify(0);
    CheckText(log.Take(), CText(), "other notifications call nothing");
    pPlugin->OnNotify(kNotifyCode);
    CheckText(log.Take(), CText("GetExtensionSite 27,2023; RegisterProvider"),
              "notification 26000's host calls");
    // Any other count gives null, and Run then skips the provider and page checks.
    if (!CheckNumber(host.nProviders, 1, "providers registered"))
        return nullptr;
    return host.providers[0];
}

void CheckProvider(IGoodsCornerPageProvider* pProvider, const CHomeFolder& home) {
    const char* pszName = pProvider->GetName(0);
    CheckPointer(pProvider->GetName(12345), pszName, "the same name whatever the argument");
    CheckText(TextAt(pszName), Cp936("指标"), "the provider's name");

    // The host's side declares a GUID returned by value. In this ABI a 16-byte result travels
    // through a hidden pointer passed by the caller, which is the pointer parameter in the
    // module's own declaration.
    const GUID classId = pProvider->GetClassId();
    Check(SameBytes(reinterpret_cast<const char*>(&classId),
                    reinterpret_cast<const char*>(kClassId), 16),
          "GetClassId gives the class identifier by value");
    CheckNumber(pProvider->QueryPageOption(1, 2), 0, "QueryPageOption");
    CheckNumber(pProvider->IsPageAvailable(), 1, "IsPageAvailable");
    CheckNumber(pProvider->SupportsClass(9, &kAcceptedClass), 1,
                "SupportsClass of the accepted class");
    CheckNumber(pProvider->SupportsClass(0, &classId), 0, "SupportsClass of its own class");

    auto* pProperty = static_cast<IGenericProperty*>(pProvider->QueryInterface(84));
    if (Check(pProperty != nullptr, "the provider answers id 84")) {
        Check(static_cast<void*>(pProperty) != pProvider, "its property interface is a sub-object");
        CheckNumber(pProperty->GetProperty(0), 17, "GetProperty 0");
        CheckNumber(pProperty->GetProperty(1), 0, "GetProperty 1");
        CheckPointer(pProperty->QueryInterface(151), pProvider,
                     "the property interface answers 151");
    }
    CheckPointer(pProvider->QueryInterface(0), pProvider, "the provider answers id 0");
    CheckPointer(pProvider->QueryInterface(85), nullptr, "the provider has no interface 85");

    // Has to run before PageLife, while the file still holds all six rows; after the edit the
    // comparison below would no longer match.
    CheckPointer(pProvider->CreatePage(1), nullptr, "CreatePage(1) gives no page");
    CheckText(home.ReadObserverFile(), ObserverFile(kFileRows),
              "the page made and dropped by CreatePage(1) wrote the file as it read it");
}

// Travels through the script's untyped context: the owner window to expect, and a flag that shows
// the script reached the dialog.
struct SEditorRun {
    HWND hChart;
    bool bRan;
};

// The user deletes the second line and leaves with OK.
void EditObserverList(HWND hDlg, void* pContext) {
    // The cast cannot be checked, so the context given to CDialogScript must be an SEditorRun that
    // outlives the dialog.
    auto& run = *static_cast<SEditorRun*>(pContext);
    run.bRan = true;
    CheckText(DialogCaption(hDlg), Cp936("指标数值显示"), "the editor's caption");
    CheckPointer(GetWindow(hDlg, win32::kGwOwner), run.hChart, "the chart window owns the editor");
    CText lines;
    for (int i = 0; i < kFileRows.nCount; ++i)
        lines.Append(Cp936(kFileRows.rows[i]->pszLine)).Append("\n");
    CheckText(ListBoxLines(hDlg, kEditorLines), lines, "the editor shows the page's lines");
    // List lines count from 0, so 1 is MA.MA2[2], the row that kEditedRows lacks. The listing is
    // compared before this, while all six lines are still there.
    SelectOnly(hDlg, kEditorLines, 1);
    Click(hDlg, kEditorDelete);
    Click(hDlg, win32::kIdOk);
}

// Runs after OnContextMenu has returned, so it reads the state and text saved during the call; the
// menu handle itself is only tested for being gone.
void CheckMenuCall(const SMenuCall& call, HMODULE hModule, ICommandItemProvider* pItems) {
    CheckNumber(call.nValue, 77, "TrackPageMenu is given OnContextMenu's first value");
    CheckPointer(call.hInstance, hModule, "TrackPageMenu is given the module's instance");
    CheckNumber(call.nZero1, 0, "TrackPageMenu's fourth argument");
    CheckNumber(call.nZero2, 0, "TrackPageMenu's fifth argument");
    CheckPointer(call.pItems, pItems, "TrackPageMenu is given the page's command provider");
    Check(call.nEditorItem >= 0, "the menu holds the editor's item");
    // Enabled, unchecked and plain text are all zero bits in a menu item's state, so any flag that
    // is set fails this.
    CheckNumber(static_cast<long>(call.nEditorState), 0,
                "the editor's item is enabled, unchecked text");
    CheckText(call.editorText, Cp936("编辑显示的指标"), "the editor's item's text");
    Check(!IsMenu(call.hMenu), "the menu is destroyed once the host is done with it");
}

// Takes one page from creation to release. The steps build on each other: copy and pin work on the
// list the editor left, and each comparison empties the log or the update region. A step added in
// between must therefore take its own calls and updates, or the next check sees them.
void PageLife(IGoodsCornerPageProvider* pProvider, CPluginHost& host, CChart& chart,
              CChartWindow& window, CCallLog& log, HMODULE hModule, const CHomeFolder& home) {
    const CPageFont font;
    // Drops the calls that CheckProvider caused, so the next check sees only this page's
    // construction.
    log.Take();
    auto* pPage = static_cast<IGoodsCornerPage*>(pProvider->CreatePage(2018));
    if (!Check(pPage != nullptr, "CreatePage(2018) gives a page"))
        return;
    CheckText(log.Take(), CText("GetHomeDirectory 32767"), "the page's construction's host calls");
    auto* pControl = static_cast<IWindowlessControl*>(pPage->QueryInterface(61));
    auto* pItems = static_cast<ICommandItemProvider*>(pPage->QueryInterface(3));
    if (!Check(pControl && pItems, "the page answers ids 61 and 3"))
        return;
    CheckPointer(pControl->QueryInterface(2018), pPage, "the windowless interface answers 2018");
    CheckPointer(pItems->QueryInterface(61), pControl, "the command provider answers 61");
    CheckPointer(pItems->QueryInterface(0), pPage, "the command provider answers 0");

    pPage->SetContext(chart.Context());
    pPage->SetRect(kPageRect);
    CheckText(log.Take(), CText(), "SetContext and SetRect call nothing");

    CheckText(RecordPaint(pPage, font), ExpectedPaint(kFileRows, kPageRect, font),
              "the first paint");
    // The flag tells whether names are to be looked up: true expects the look-ups ahead of the
    // chart reads, false the reads alone. The second paint must give the same picture with the
    // shorter list of calls.
    CheckText(log.Take(), ExpectedPaintCalls(kFileRows, true),
              "the first paint parses, then reads the chart");
    CheckText(RecordPaint(pPage, font), ExpectedPaint(kFileRows, kPageRect, font),
              "the second paint");
    CheckText(log.Take(), ExpectedPaintCalls(kFileRows, false),
              "the second paint resolves no name again");

    SEditorRun editor = {window.Handle(), false};
    {
        // Has to exist before the menu call, which does not return until the editor has closed.
        // The end of the block destroys it, and that is when a dialog that never came up is
        // reported.
        CDialogScript script(&EditObserverList, &editor);
        Check(pPage->OnContextMenu(77, 5) != 0, "OnContextMenu gives DestroyMenu's answer");
    }
    Check(editor.bRan, "the menu's command opened the editor");
    CheckMenuCall(host.lastMenu, hModule, pItems);
    // In order: the host's menu, the id of the chosen item, the chart window to own the editor,
    // then after OK the look-up of the remaining rows and the window once more for the repaint.
    CheckText(log.Take(),
              CText("TrackPageMenu; GetCommandId; GetHwnd; GetFormulaManager; ")
                  .Append(ExpectedParseCalls(kEditedRows))
                  .Append("; GetHwnd"),
              "the menu, the editor's OK, its parse and repaint");
    CheckUpdate(window, "OK invalidates the page's rectangle");
    // Update does nothing: the paint below still finds the command's parse.
    pPage->Update();
    CheckText(RecordPaint(pPage, font), ExpectedPaint(kEditedRows, kPageRect, font),
              "the paint after the edit");
    CheckText(log.Take(), ExpectedPaintCalls(kEditedRows, false),
              "the paint after the edit uses the command's parse");

    pControl->Refresh(3, 4);
    CheckText(log.Take(), CText("GetHwnd"), "Refresh asks for the chart window");
    CheckUpdate(window, "Refresh invalidates the page's rectangle");
    CheckNumber(pControl->OnControlMessage(1, 2, 3, 4, 5), 0, "OnControlMessage");
    CheckNumber(pControl->OnControlQuery(1, 2, 3), 0, "OnControlQuery");
    pItems->PrepareCommandItems(1);
    pItems->UpdateCommandItem(2);
    {
        // Without a script, an editor opened by mistake is cancelled and fails the run instead of
        // blocking it. The command sent is 32770, one below the editor's.
        CDialogScript noDialog(nullptr, nullptr);
        CCommandItem otherCommand(log, kEditCommand - 1); // no command of the page
        pItems->ExecuteCommandItem(&otherCommand);
    }
    CheckText(log.Take(), CText("GetCommandId"), "the other operations call nothing more");

    // The copy and pin commands, chosen by their ids: the rows on the clipboard, and the
    // cursor bar pinned, which the next paint compares every value with.
    {
        // Command 32772 is ID_COPY_VALUES, and 32773 further down is ID_PIN_BAR. Both go straight
        // to the page's command provider, without a menu.
        CCommandItem copy(log, kEditCommand + 1);
        pItems->ExecuteCommandItem(&copy);
    }
    CheckText(log.Take(),
              CText("GetCommandId; GetHwnd; ").Append(ExpectedChartCalls(kEditedRows, false)),
              "the copy reads the chart as a paint does");
    CheckText(ClipboardText(window.Handle()), ExpectedCopy(kEditedRows), "the copied rows");
    {
        CCommandItem pin(log, kEditCommand + 2);
        pItems->ExecuteCommandItem(&pin);
    }
    CheckText(log.Take(),
              CText("GetCommandId; GetHwnd; GetCursorBar; GetBarDate ")
                  .AppendInt(CChart::kCursorBar)
                  .Append("; GetBarTime ")
                  .AppendInt(CChart::kCursorBar)
                  .Append("; GetHwnd"),
              "the pin reads the cursor bar and repaints");
    CheckUpdate(window, "the pin invalidates the page's rectangle");
    // The chart's cursor stays at bar 36, so the pinned bar is also the current one and each value
    // is compared with an equal one.
    CheckText(RecordPaint(pPage, font), ExpectedPaint(kEditedRows, kPageRect, font, true),
              "the paint with the cursor bar pinned");
    CheckText(log.Take(), ExpectedPaintCalls(kEditedRows, false, true),
              "the pinned paint asks for each value at both bars");
    {
        CCommandItem unpin(log, kEditCommand + 2);
        pItems->ExecuteCommandItem(&unpin);
    }
    // No GetCursorBar appears this time: the same command toggles the pin, and removing it needs
    // no bar. The second GetHwnd belongs to the repaint.
    CheckText(log.Take(), CText("GetCommandId; GetHwnd; GetHwnd"),
              "the pin's command again unpins");
    CheckUpdate(window, "unpinning invalidates the page's rectangle");

    // Reset makes the page look its names up again but keeps the edited list: the same five rows
    // are expected, with the look-ups back in the log.
    pPage->Reset();
    CheckText(RecordPaint(pPage, font), ExpectedPaint(kEditedRows, kPageRect, font),
              "the paint after Reset");
    CheckText(log.Take(), ExpectedPaintCalls(kEditedRows, true),
              "the paint after Reset parses again");

    // Writes the list, so the file can be compared only after it. It also ends the object behind
    // pControl and pItems.
    pPage->Release();
    CheckText(home.ReadObserverFile(), ObserverFile(kEditedRows),
              "the released page wrote the edited list");
}

// Loads the module, drives it and unloads it. A failed check does not stop the run unless the next
// step depends on it, so one run can report several failures.
int Run() {
    const CText modulePath = ModulePath();
    if (modulePath.Length() == 0) {
        PrintLine(CText("usage: msvc_host DLL"));
        return 2;
    }
    HMODULE hModule = LoadLibraryA(modulePath.Get());
    if (!Check(hModule != nullptr, "the module loads"))
        return 1;
    // On 32-bit x86 a __stdcall function's name is decorated by default, so this look-up also
    // checks that the export carries its plain name.
    auto pfnGet =
        reinterpret_cast<GetPluginObject>(GetProcAddress(hModule, "DllGetPluginObject2017"));
    if (Check(pfnGet != nullptr, "the module exports DllGetPluginObject2017")) {
        CheckExport(pfnGet);
        auto* pPlugin = static_cast<IPlugin*>(pfnGet(1, 1));
        if (Check(pPlugin != nullptr, "kind 1, id 1 gives the plug-in")) {
            CheckPluginObject(pPlugin);
            CHomeFolder home;
            // A page reads its list when it is created, so the file must be in place before the
            // provider makes one.
            home.WriteObserverFile(ObserverFile(kFileRows));
            CChartWindow window;
            CCallLog log;
            // The folder, window and log are declared before the objects that use them, and the
            // host outlives the plug-in's Release below, because the module keeps the pointers
            // Initialize gave it.
            CPluginHost host(log, home.Directory(), window.Handle());
            CChart chart(log, window.Handle());
            IGoodsCornerPageProvider* pProvider = Handshake(pPlugin, host, log);
            if (pProvider) {
                CheckProvider(pProvider, home);
                PageLife(pProvider, host, chart, window, log, hModule, home);
                // A registered provider belongs to the host, and CPluginHost only stores it, so it
                // is ended here, while the module is still loaded.
                pProvider->Release();
            }
            pPlugin->Release();
            CheckText(log.Take(), CText(), "the releases call nothing of the host");
        }
    }
    // Comes after the block above, once the module's objects have been released: their code and
    // tables disappear with the module, so no call may reach them later.
    Check(FreeLibrary(hModule) != 0, "FreeLibrary");
    // One FreeLibrary balances the one LoadLibrary above; a handle still found here would mean
    // that another reference keeps the module loaded.
    Check(GetModuleHandleA(modulePath.Get()) == nullptr, "the module is unloaded");
    if (FailureCount() == 0)
        PrintLine(CText("msvc host: every check passed"));
    else
        PrintLine(CText("msvc host: ").AppendInt(FailureCount()).Append(" checks failed"));
    return FailureCount() == 0 ? 0 : 1;
}

} // namespace

// Takes the place of the C runtime's start-up under the linker's default console entry name.
// Nothing here runs constructors of globals, so data at namespace scope should be
// constant-initialised, as the tables above are. ExitProcess carries Run's result out as the exit
// status and does not return.
extern "C" void __cdecl mainCRTStartup() {
    ExitProcess(static_cast<UINT>(Run()));
}
