// Speed of code completion: the list for a one-letter prefix from the
// shipped library (target 5 ms), and a key typed while the list is open,
// with the filter, the new size and the repaint (16 ms, one frame). Runs off
// screen on a copy of the data folder.
#include "app/vexal_window.h"
#include "bench_program.h"
#include "core/calc/document.h"
#include "core/library/completion_list.h"
#include "core/library/library_tree.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"
#include "panels/completion_list_view.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

void loadOptions() {
    WriteTextFile(QStringLiteral("[misc]\ncheckUpdates=0\n"), benchRoot + "vexal.ini");
    LoadAppOptions(benchRoot + QStringLiteral("vexal"), benchRoot + QStringLiteral("vexal.ini"));
}

void BM_CompletionListOneLetter(benchmark::State& state) {
    loadOptions();
    TVLibTree tree;
    benchmark::DoNotOptimize(BuildLibraryTree(tree));
    size_t entries = 0;
    for (auto _ : state)
        entries =
            BuildCompletionList(TCompletionSource::Library, QStringLiteral("s"), tree, {}).size();
    state.SetLabel(std::to_string(entries) + " of " + std::to_string(tree.count()) + " entries");
}
BENCHMARK(BM_CompletionListOneLetter)->Unit(benchmark::kMillisecond);

// "q" and Backspace in turn after "s", each followed by what the caret move
// does while the list is open and the list's repaint.
void BM_KeyWhileListIsOpen(benchmark::State& state) {
    loadOptions();
    const QString document = benchRoot + QStringLiteral("completion.vxlx");
    WriteTextFile(QStringLiteral("[~]\nactiveSheet=0\n\n[Sheet 1]\n1 + 2\ns\n"), document,
                  TextEncoding::Utf8);
    auto window = std::make_unique<TfrmVexal>();
    window->StartParameter = document;
    window->show();
    while (window->reInput->lineCount() == 0 || window->tmrAfterStart->isActive())
        QTest::qWait(5);
    InputEditor& editor = *window->reInput;
    editor.setFocus();
    QTextCursor cursor(editor.document()->findBlockByNumber(1));
    cursor.setPosition(cursor.block().position() + 1);
    editor.setTextCursor(cursor);
    window->acCodeCompletionExecute(false);
    if (!window->lstSuggest->isVisible()) {
        state.SkipWithError("the completion list did not open");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        QTest::keyClick(&editor, forward ? Qt::Key_Q : Qt::Key_Backspace);
        forward = !forward;
        window->tmrSelectionTimer();
        window->lstSuggest->repaint();
    }
    state.SetLabel(std::to_string(window->lstSuggest->entries().size()) + " entries shown");
}
BENCHMARK(BM_KeyWhileListIsOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
