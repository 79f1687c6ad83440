/*
 * Supplies the lists that decide which paths are off limits. The system roots, extensions and
 * names are fixed, built on first use and then shared by reference for the rest of the run. The
 * user's folders depend on the home folder and are put together at each call, which
 * ProtectedFolders does once and then keeps in canonical form.
 */
#include "ProtectedPaths.h"

#include "platform/StandardFolders.h"

namespace ProtectedPaths {

const QList<FilePath>& systemRoots()
{
    static const QList<FilePath> roots = {
        FilePath("/System"), FilePath("/bin"), FilePath("/sbin"), FilePath("/usr"), FilePath("/private"),
        FilePath("/etc"),    FilePath("/var"), FilePath("/dev"),  FilePath("/opt"), FilePath("/Library"),
    };
    return roots;
}

const QSet<QString>& blockedExtensions()
{
    // Entries must be lower-case and without a dot, because SafetyPolicy looks up the lower-cased
    // extension of a path. The set is filled inside the initializer, so no caller sees it half
    // built.
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        for (const char* extension :
             {// keys and certificates
              "key", "pem", "p12", "pfx", "cer", "crt", "der", "keystore", "jks", "kdbx", "mobileprovision",
              "provisionprofile", "ssh", "id_rsa", "id_ed25519", "id_ecdsa", "id_dsa",
              // credentials
              "env", "credentials",
              // databases
              "sqlite", "sqlite3", "db", "realm",
              // media libraries
              "photoslibrary", "photolibrary", "imovielibrary", "musiclibrary",
              // source code and scripts
              "swift", "c", "cpp", "h", "m", "mm", "rs", "go", "py", "rb", "js", "ts", "java", "kt", "sh", "zsh",
              "bash"})
            set.insert(QString::fromLatin1(extension));
        return set;
    }();
    return extensions;
}

const QSet<QByteArray>& blockedExactNames()
{
    // Compared as bytes with a path's whole last component, so ".env" here does not cover
    // ".env.staging"; each variant needs its own entry.
    static const QSet<QByteArray> names = {
        ".git",
        ".gitignore",
        ".env",
        ".env.local",
        ".env.production",
        ".bashrc",
        ".zshrc",
        ".bash_profile",
        ".zprofile",
        ".profile",
        ".netrc",
        ".npmrc",
        ".pypirc",
        // SSH private keys are named like this, without an extension.
        "id_rsa",
        "id_ed25519",
        "id_ecdsa",
        "id_dsa",
        // Keys held on a hardware security key.
        "id_ed25519_sk",
        "id_ecdsa_sk",
    };
    return names;
}

QList<ProtectedFolders::Folder> userProtectedPaths(const FilePath& homeDirectory)
{
    using Kind = StandardFolders::Kind;
    const FilePath library = homeDirectory.appending("Library");
    // The literal folders are listed even when the user's own folders are elsewhere, so both
    // places stay protected.
    QList<ProtectedFolders::Folder> folders = {
        {homeDirectory.appending("Documents"), Kind::documents},
        {homeDirectory.appending("Pictures"), Kind::pictures},
        {homeDirectory.appending("Music"), Kind::music},
    };
    // Without a kind, these folders cannot be opened by a category's exception in
    // ProtectedFolders::holds().
    for (const char* name :
         {"Keychains", "Mail", "Messages", "Application Support", "Preferences", "Containers", "Group Containers",
          "Accounts", "IdentityServices", "Safari", "Cookies", "Calendars", "Reminders"})
        folders.append({library.appending(name), std::nullopt});
    for (const char* name : {".ssh", ".gnupg", ".aws", ".config"})
        folders.append({homeDirectory.appending(name), std::nullopt});
    for (const Kind kind : {Kind::documents, Kind::pictures, Kind::music}) {
        const std::optional<FilePath> own = StandardFolders::folder(kind, homeDirectory);
        // Path and kind are compared together. With pictures kept in ~/Documents, the entry for
        // documents does not equal the one for pictures, so the folder is added a second time and
        // opening one kind leaves the other in force. An own folder equal to the literal one of
        // its kind is not repeated.
        if (own && !folders.contains(ProtectedFolders::Folder{*own, kind}))
            folders.append({*own, kind});
    }
    return folders;
}

}
