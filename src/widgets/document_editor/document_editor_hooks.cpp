#include "widgets/document_editor/document_editor_hooks.h"

DocumentEditorHooks::LinkDialog& DocumentEditorHooks::linkDialog()
{
    static LinkDialog hook;
    return hook;
}

DocumentEditorHooks::HistoryPanel& DocumentEditorHooks::historyPanel()
{
    static HistoryPanel hook;
    return hook;
}

DocumentEditorHooks::PrintSale& DocumentEditorHooks::printSale()
{
    static PrintSale hook;
    return hook;
}

DocumentEditorHooks::AddParty& DocumentEditorHooks::addParty()
{
    static AddParty hook;
    return hook;
}
