#pragma once
// Switches the C library's number formatting to a "," decimal separator, as
// Qt does on Linux for a German or French user, and the program's separator
// with it. The locale is compiled once into a temporary folder with
// localedef; where that cannot be done the test is skipped.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <string>

#include "common/NumberText.h"

namespace quillon::testing {

inline const QString& CommaLocaleDir()
{
    static QTemporaryDir dir;
    static const QString ready = [] {
        if (!dir.isValid()) return QString();
        QFile source(dir.filePath("comma.src"));
        if (!source.open(QIODevice::WriteOnly)) return QString();
        source.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
        source.close();
        QProcess localedef;
        localedef.start("localedef", {"-c", "-i", source.fileName(), "-f", "UTF-8", dir.filePath("xx_XX.UTF-8")});
        if (!localedef.waitForFinished(60000)) return QString();
        return QDir(dir.filePath("xx_XX.UTF-8")).exists("LC_NUMERIC") ? dir.path() : QString();
    }();
    return ready;
}

// In scope: printf("%.1f", 1.5) gives "1,5" and the program's separator is ",".
class CommaLocale {
public:
    CommaLocale() : m_separator(DecimalSeparator())
    {
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        m_old = old ? old : "C";
        const QString& dir = CommaLocaleDir();
        if (dir.isEmpty()) return;
        qputenv("LOCPATH", dir.toLocal8Bit());
        m_active = std::setlocale(LC_NUMERIC, "xx_XX.UTF-8") != nullptr;
        qunsetenv("LOCPATH");
        if (m_active) SetDecimalSeparator(',');
    }
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, m_old.c_str());
        SetDecimalSeparator(m_separator);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool active() const
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        return m_active && std::string(buf) == "1,5";
    }

private:
    std::string m_old;
    char m_separator;
    bool m_active = false;
};

}  // namespace quillon::testing
