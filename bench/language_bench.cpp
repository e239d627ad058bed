// Speed of the interface language: loading the files of a language with its
// named texts (at most 20 ms), and switching the open window to another
// language with the library panel shown and a 1,000-line sheet (at most
// 300 ms for the translation, the library tree and the recalculation).
#include "app/vexal_window.h"
#include "bench_program.h"
#include "core/lang/lang_manager.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

void BM_LoadLanguage(benchmark::State& state) {
    TLanguageManager manager;
    manager.SetFolder(QStringLiteral(VEXAL_BIN_DIR "/Langs"));
    bool german = false;
    for (auto _ : state) {
        german = !german;
        manager.SetLanguageCode(german ? QStringLiteral("de") : QStringLiteral("cs"));
        manager.LoadLangConsts();
        if (!manager.LastError().isEmpty()) state.SkipWithError("language did not load");
    }
}
BENCHMARK(BM_LoadLanguage)->Unit(benchmark::kMillisecond);

QString documentOfLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << (i % 10 == 9 ? QStringLiteral("sum") : QStringLiteral("%1 km + %1 m").arg(i));
    const QString path = benchRoot + QStringLiteral("lines.vxlx");
    WriteTextFile(QStringLiteral("[~]\nactiveSheet=0\n\n[Sheet 1]\n") + lines.join('\n') + '\n',
                  path, TextEncoding::Utf8);
    return path;
}

void BM_SwitchWindowLanguage(benchmark::State& state) {
    const QString root = benchRoot;
    WriteTextFile(QStringLiteral("[misc]\ncheckUpdates=0\nsuggestPnlShow=1\n"), root + "vexal.ini");
    LoadAppOptions(root + QStringLiteral("vexal"), root + QStringLiteral("vexal.ini"));
    auto window = std::make_unique<TfrmVexal>();
    window->StartParameter = documentOfLines(1000);
    window->show();
    while (window->reInput->lineCount() < 1000 || window->tmrAfterStart->isActive())
        QTest::qWait(5);
    bool german = false;
    for (auto _ : state) {
        german = !german;
        window->SetInterfaceLanguage(german ? QStringLiteral("de") : QStringLiteral("en"));
        QApplication::processEvents();
    }
    state.SetLabel(QString::number(window->reInput->lineCount()).toStdString() + " lines");
}
BENCHMARK(BM_SwitchWindowLanguage)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
