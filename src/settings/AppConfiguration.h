#pragma once

#include "platform/FilePath.h"

#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

// The program's outside links (website, support, privacy policy, release
// page) and its version and build texts. The links come from the property
// list AppConfiguration.plist compiled into the program as a Qt resource, so
// a build can carry its own addresses without code changes; an entry that is
// missing or unusable leaves its link absent, and whatever would use the link
// is hidden or disabled. Nothing here reports an error.
//
// Only secure web addresses are accepted: a link is used when its trimmed
// text begins with "https:" exactly (letter case included) and parses as a
// URL in strict mode, so "HTTPS://…", "http:", "file:" and "javascript:" are
// all refused.
//
// Usage: const AppConfiguration& links = AppConfiguration::current();
//        if (links.releasesURL()) QDesktopServices::openUrl(*links.releasesURL());
class AppConfiguration {
public:
    static inline const QString websiteKey = QStringLiteral("WebsiteURL");
    static inline const QString supportKey = QStringLiteral("SupportURL");
    static inline const QString privacyKey = QStringLiteral("PrivacyURL");
    static inline const QString releasesKey = QStringLiteral("ReleasesURL");
    // The resource the program's own configuration is read from.
    static inline const QString resourcePath = QStringLiteral(":/kuvro/AppConfiguration.plist");

    // What the program says of itself: its version and build, each absent
    // when the build did not set it.
    struct BundleInfo {
        std::optional<QString> shortVersion;
        std::optional<QString> buildVersion;

        // The version and build this program was configured with.
        static BundleInfo main();
    };

    // Every link absent.
    AppConfiguration() = default;
    AppConfiguration(std::optional<QUrl> websiteURL, std::optional<QUrl> supportURL, std::optional<QUrl> privacyURL,
                     std::optional<QUrl> releasesURL);

    const std::optional<QUrl>& websiteURL() const { return websiteURL_; }
    const std::optional<QUrl>& supportURL() const { return supportURL_; }
    const std::optional<QUrl>& privacyURL() const { return privacyURL_; }
    const std::optional<QUrl>& releasesURL() const { return releasesURL_; }

    // The program's configuration, loaded from the resource on first use and
    // never reloaded. Main thread.
    static const AppConfiguration& current();

    // The configuration in the compiled-in resource.
    static AppConfiguration load();
    // The configuration in the property-list file at `path`; every link is
    // absent when the file is missing, unreadable, not a property list or
    // not a dictionary at its top level.
    static AppConfiguration load(const FilePath& path);
    // The same for a property list held in memory.
    static AppConfiguration fromPropertyList(QByteArrayView bytes);
    // The links of a property list's top-level dictionary.
    static AppConfiguration fromDictionary(const QVariantMap& dictionary);

    // The text of `key` with white space trimmed from both ends; absent when
    // the key is missing, holds something other than a string, or holds only
    // white space.
    static std::optional<QString> string(const QString& key, const QVariantMap& dictionary);
    // The link of `key`: string() when it begins with "https:" exactly and
    // parses strictly; else absent.
    static std::optional<QUrl> url(const QString& key, const QVariantMap& dictionary);

    // The version and build as shown: "—" for a missing one.
    static QString version(const BundleInfo& info = BundleInfo::main());
    static QString build(const BundleInfo& info = BundleInfo::main());

    // Equal when all four links are equal.
    friend bool operator==(const AppConfiguration&, const AppConfiguration&) = default;

private:
    std::optional<QUrl> websiteURL_;
    std::optional<QUrl> supportURL_;
    std::optional<QUrl> privacyURL_;
    std::optional<QUrl> releasesURL_;
};
