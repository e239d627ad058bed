// Speed of the window: a key press until the sheet is recalculated and
// coloured again, the start until the basic sample is shown, and the memory
// of a large document. Runs off screen on a copy of the data folder.
#include "app/vexal_window.h"
#include "bench_program.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"
#include "panels/toolbar_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

void loadOptions(bool firstStart) {
    const QString root = benchRoot;
    QFile::remove(root + QStringLiteral("vexal.ini"));
    QFile::remove(root + QStringLiteral("docs/__last.vxlx"));
    if (!firstStart) WriteTextFile(QStringLiteral("[misc]\ncheckUpdates=0\n"), root + "vexal.ini");
    LoadAppOptions(root + QStringLiteral("vexal"), root + QStringLiteral("vexal.ini"));
}

// A sheet of declarations, expressions with references and subtotals.
QString documentOfLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        switch (i % 5) {
        case 0:
            lines << QStringLiteral("item%1 = %1 * 1.5").arg(i);
            break;
        case 1:
            lines << QStringLiteral("item%1 + 20 // note").arg(i - 1);
            break;
        case 2:
            lines << QStringLiteral("Line %1: ~~1 * 2").arg(i);
            break;
        case 3:
            lines << QStringLiteral("(%1 + 3) / 4").arg(i);
            break;
        default:
            lines << QStringLiteral("subtotal");
            break;
        }
    }
    const QString path = benchRoot + QStringLiteral("big%1.vxlx").arg(count);
    WriteTextFile(QStringLiteral("[~]\nactiveSheet=0\n\n[Sheet 1]\n") + lines.join('\n') + '\n',
                  path, TextEncoding::Utf8);
    return path;
}

std::unique_ptr<TfrmVexal> openWindow(const QString& document) {
    auto window = std::make_unique<TfrmVexal>();
    window->StartParameter = document;
    window->show();
    while (window->reInput->lineCount() == 0 || window->tmrAfterStart->isActive())
        QTest::qWait(5);
    return window;
}

long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Measured first, before other benchmarks leave memory behind: the whole process's resident memory
// with a 10,000-line document open.
void BM_MemoryWithLargeDocument(benchmark::State& state) {
    loadOptions(false);
    std::unique_ptr<TfrmVexal> window;
    for (auto _ : state)
        window = openWindow(documentOfLines(10000));
    state.counters["resident_MB"] = double(residentKilobytes()) / 1024.0;
}
BENCHMARK(BM_MemoryWithLargeDocument)->Iterations(1)->Unit(benchmark::kMillisecond);

// Typing a digit in the middle of the sheet, then the pause's calculation
// with its highlighting; the figure is the time of both.
void BM_KeyToRecalculatedSheet(benchmark::State& state) {
    loadOptions(false);
    auto window = openWindow(documentOfLines(int(state.range(0))));
    InputEditor& editor = *window->reInput;
    QTextCursor cursor(editor.document()->findBlockByNumber(int(state.range(0)) / 2));
    editor.setTextCursor(cursor);
    for (auto _ : state) {
        QTest::keyClick(&editor, Qt::Key_1);
        window->Recalc().runNow(true);
        QApplication::processEvents();
    }
    state.SetLabel(QString::number(editor.lineCount()).toStdString() + " lines");
}
BENCHMARK(BM_KeyToRecalculatedSheet)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// From creating the window to the basic sample on screen, calculated.
void BM_StartWithBasicSample(benchmark::State& state) {
    for (auto _ : state) {
        loadOptions(true);
        QElapsedTimer clock;
        clock.start();
        auto window = openWindow(QString());
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        window->hide();
    }
}
BENCHMARK(BM_StartWithBasicSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Building each shipped toolbar anew, as choosing it from its menu does.
void BM_BuildToolbar(benchmark::State& state) {
    static const char* const names[] = {"__default", "__scient", "__prog", "__exchng"};
    loadOptions(false);
    auto window = openWindow(documentOfLines(10));
    AppOptions.ButtonsPnlCfg = QString::fromLatin1(names[state.range(0)]);
    window->acButtonsExecute();
    for (auto _ : state) {
        window->pButtons->forceRebuild();
        window->pButtons->BuildToolbar();
    }
    state.SetLabel(std::string(names[state.range(0)]) + ", " +
                   std::to_string(window->pButtons->keys().size()) + " keys");
}
BENCHMARK(BM_BuildToolbar)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A click on a digit key until the digit is in the editor: the toolbar's
// own 20 ms pause included.
void BM_ToolbarClickToTypedText(benchmark::State& state) {
    loadOptions(false);
    auto window = openWindow(documentOfLines(100));
    AppOptions.ButtonsPnlCfg.clear();
    window->acButtonsExecute();
    TCalcLabel* key = window->pButtons->key(QStringLiteral("7"));
    if (!key) {
        state.SkipWithError("no key 7");
        return;
    }
    window->reInput->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        const int length = window->reInput->document()->characterCount();
        QTest::mouseClick(key, Qt::LeftButton);
        while (window->reInput->document()->characterCount() == length)
            QTest::qWait(1);
    }
}
BENCHMARK(BM_ToolbarClickToTypedText)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
