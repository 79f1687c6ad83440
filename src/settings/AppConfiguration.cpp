/*
 * Turns a property list into four optional links, and the build's constants into version texts.
 * Loading from the resource, from a path or from memory ends in fromDocument() and
 * fromDictionary(), which passes each key through url() and string(). A failed step gives an
 * absent link or an empty configuration, with no error reported. current() keeps one loaded copy
 * for the whole process.
 */
#include "settings/AppConfiguration.h"

#include "settings/AppResources.h"
#include "settings/BuildInfo.h"

#include "platform/PropertyList.h"

#include <QFile>

namespace {

const QString missingText = QStringLiteral("\u2014");

// Treats blank text as not set: "  " gives nullopt, while " 1.2 " gives "1.2".
std::optional<QString> configured(const char* text)
{
    const QString value = QString::fromUtf8(text).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

AppConfiguration fromDocument(const std::optional<QVariant>& document)
{
    if (!document || document->typeId() != QMetaType::QVariantMap)
        return AppConfiguration();
    return AppConfiguration::fromDictionary(document->toMap());
}

} // namespace

AppConfiguration::BundleInfo AppConfiguration::BundleInfo::main()
{
    return BundleInfo{configured(KuvroBuildInfo::version), configured(KuvroBuildInfo::build)};
}

AppConfiguration::AppConfiguration(std::optional<QUrl> websiteURL, std::optional<QUrl> supportURL,
                                   std::optional<QUrl> privacyURL, std::optional<QUrl> releasesURL)
    : websiteURL_(std::move(websiteURL)), supportURL_(std::move(supportURL)), privacyURL_(std::move(privacyURL)),
      releasesURL_(std::move(releasesURL))
{
}

const AppConfiguration& AppConfiguration::current()
{
    // A function-local static, so load() runs at the first call and later calls return the same
    // object.
    static const AppConfiguration loaded = load();
    return loaded;
}

AppConfiguration AppConfiguration::load()
{
    // The resource path can be opened only after registration, so this comes before the file is
    // touched.
    AppResources::initialize();
    QFile file(resourcePath);
    // The size is checked before readAll(), so an oversized file is never read into memory; one
    // exactly at the limit is accepted.
    if (!file.open(QIODevice::ReadOnly) || file.size() > PropertyList::maximumFileBytes)
        return AppConfiguration();
    return fromPropertyList(file.readAll());
}

AppConfiguration AppConfiguration::load(const FilePath& path)
{
    return fromDocument(PropertyList::readFile(path));
}

AppConfiguration AppConfiguration::fromPropertyList(QByteArrayView bytes)
{
    return fromDocument(PropertyList::parse(bytes));
}

AppConfiguration AppConfiguration::fromDictionary(const QVariantMap& dictionary)
{
    return AppConfiguration(url(websiteKey, dictionary), url(supportKey, dictionary), url(privacyKey, dictionary),
                            url(releasesKey, dictionary));
}

std::optional<QString> AppConfiguration::string(const QString& key, const QVariantMap& dictionary)
{
    const auto found = dictionary.constFind(key);
    // The type is checked first because toString() would also convert other types: the integer 5
    // would pass as "5".
    if (found == dictionary.cend() || found->typeId() != QMetaType::QString)
        return std::nullopt;
    const QString trimmed = found->toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QUrl> AppConfiguration::url(const QString& key, const QVariantMap& dictionary)
{
    const std::optional<QString> text = string(key, dictionary);
    // QUrl lowercases the scheme it parses, so the exact letters are checked
    // on the text itself.
    if (!text || !text->startsWith(QLatin1String("https:")))
        return std::nullopt;
    // Strict mode refuses malformed text, such as a stray space, that the default tolerant mode
    // would repair.
    const QUrl parsed(*text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("https"))
        return std::nullopt;
    return parsed;
}

QString AppConfiguration::version(const BundleInfo& info)
{
    return info.shortVersion.value_or(missingText);
}

QString AppConfiguration::build(const BundleInfo& info)
{
    return info.buildVersion.value_or(missingText);
}
