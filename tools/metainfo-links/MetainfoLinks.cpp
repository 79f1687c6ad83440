// Writes the AppStream metainfo with the links the build's link
// configuration gives: the template's @KUVRO_METAINFO_LINKS@ becomes one
// <url> element for each link the program itself would offer. The property
// list is read by the program's own reader under the program's own rules (a
// key of the top-level dictionary whose string, trimmed, is an https
// address), so a key in a comment, a nested dictionary or anything but a
// string gives nothing here either. WebsiteURL is the homepage; SupportURL,
// where a user takes a problem, is the bug tracker.
//
// Usage: kuvro_metainfo_links <AppConfiguration.plist> <metainfo template> <metainfo>
// A missing or unreadable property list gives no links.
#include "settings/AppConfiguration.h"

#include <QFile>
#include <QUrl>
#include <cstdio>
#include <optional>

namespace {

const QByteArray placeholder = "@KUVRO_METAINFO_LINKS@";

QByteArray urlElement(const char* type, const std::optional<QUrl>& link)
{
    if (!link)
        return {};
    return QByteArray("  <url type=\"") + type + "\">" + link->toString(QUrl::FullyEncoded).toHtmlEscaped().toUtf8()
           + "</url>\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: kuvro_metainfo_links <AppConfiguration.plist> <metainfo template> <metainfo>\n", stderr);
        return 2;
    }
    const AppConfiguration links = AppConfiguration::load(FilePath(argv[1]));
    QFile source(QString::fromLocal8Bit(argv[2]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kuvro_metainfo_links: cannot read %s\n", argv[2]);
        return 1;
    }
    QByteArray metainfo = source.readAll();
    if (metainfo.count(placeholder) != 1) {
        std::fprintf(stderr, "kuvro_metainfo_links: %s holds %s not once\n", argv[2], placeholder.constData());
        return 1;
    }
    metainfo.replace(placeholder,
                     urlElement("homepage", links.websiteURL()) + urlElement("bugtracker", links.supportURL()));
    QFile target(QString::fromLocal8Bit(argv[3]));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(metainfo) != metainfo.size()
        || !target.flush()) {
        std::fprintf(stderr, "kuvro_metainfo_links: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
