#ifndef KR_SOCKETMODULEBASE_H
#define KR_SOCKETMODULEBASE_H

#include "KR_ModuleBase.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSharedPointer>

// A module object of one server connection, living in that connection's thread.
class KR_LIBRARY_EXPORT KR_SocketModuleBase : public KR_ModuleBase
{
    Q_OBJECT

public:
    // Directions of var_Map_ModuleAnswer.
    enum AnswerDirection
    {
        ANSWER_TO_SERVER = 0,
        ANSWER_TO_CLIENT = 1
    };

    KR_SocketModuleBase(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                        const QString& pDatabase);
    // Releases this connection's file in var_Map_FtpFiles and removes the entry.
    ~KR_SocketModuleBase() override;

    // A per-connection module uses the settings the server module read.
    bool func_ReadInitFile() override;
    bool func_ReadSqlSettings() override;

    void func_SetSocketDescricptor(int pDescriptor);
    void func_SetUserPersonalName(const QString& pPersonalName);
    void func_SetUserType(KR_Static_NS::UserType pUserType);
    // The profile of the user's database account ("OFFICE", "LINE", "CNC",
    // "INFO"; empty for none): which screens the user has.
    void func_SetAccountProfile(const QString& pProfile) { var_AccountProfile = pProfile; }
    QString func_AccountProfile() const { return var_AccountProfile; }
    // Empties both answer directions.
    void func_ClearModuleAnswer();

    int func_SocketDescriptor() const { return var_SocketDescriptor; }
    QString func_ConnectionName() const { return var_ConnectionName; }
    QString func_UserPersonalName() const { return var_UserPersonalName; }
    KR_Static_NS::UserType func_UserType() const { return var_UserType; }

    // Answers of the last func_ExecuteCommand: direction -> command -> data.
    QMap<int, QMap<int, QByteArray>> var_Map_ModuleAnswer;

    // The file each connection's client downloads, by socket descriptor; a null
    // pointer means no open file. The map is shared by all connection threads:
    // touch it only through the functions below (or holding var_Mutex_FtpFiles).
    static QMap<int, QSharedPointer<QFile>> var_Map_FtpFiles;
    static QMutex var_Mutex_FtpFiles;
    // The connection each entry belongs to (the modules' parent, the
    // connection socket). A descriptor is used again by a later connection
    // once the earlier one has closed: the files are stored, read and taken
    // only for the connection they belong to, and a module destroyed after
    // its descriptor went to a new connection leaves that connection's entry
    // alone.
    static QMap<int, const QObject*> var_Map_FtpOwners;

    // Files offered to a connection after the one in var_Map_FtpFiles, in the
    // order of their offers: the peer answers the offers in that order, and
    // each answer fetches the file of its own offer.
    static QMap<int, QList<QSharedPointer<QFile>>> var_Map_FtpWaiting;
    // Files a connection may have offered and not yet taken, the one in
    // var_Map_FtpFiles included.
    static constexpr int var_MaxOfferedFiles = 16;

    // Makes sure the descriptor has an entry; an existing one is left as it is.
    static void func_EnsureFtpEntry(int pDescriptor);
    // Stores a file for the connection pOwner on the descriptor, behind the
    // files offered to it before and not yet taken; what an earlier
    // connection of the descriptor left there is released. False, and the
    // file is not kept, when var_MaxOfferedFiles already wait.
    static bool func_SetFtpFile(int pDescriptor, const QObject* pOwner, const QSharedPointer<QFile>& pFile);
    // The connection's file, the first of those offered; null when none, or
    // when the descriptor's files belong to another connection.
    static QSharedPointer<QFile> func_GetFtpFile(int pDescriptor, const QObject* pOwner);
    // Removes the connection's first file and returns it (null when none, or
    // when the descriptor's files belong to another connection, which keeps
    // them); the next one offered takes its place, and with none the entry
    // goes.
    static QSharedPointer<QFile> func_TakeFtpFile(int pDescriptor, const QObject* pOwner);
    static bool func_HasFtpEntry(int pDescriptor);

protected:
    // Makes pOwner the connection of the descriptor; the files another
    // connection left there are returned, to be released once the lock is
    // given back. Holding var_Mutex_FtpFiles.
    static QList<QSharedPointer<QFile>> func_ClaimFtpEntry(int pDescriptor, const QObject* pOwner);
    static bool func_IsFtpOwner(int pDescriptor, const QObject* pOwner);

    int var_SocketDescriptor = -1;
    const QObject* var_FtpOwner = nullptr;
    QString var_ConnectionName;
    QString var_UserPersonalName;
    KR_Static_NS::UserType var_UserType = KR_Static_NS::CLIENT;
    QString var_AccountProfile;
};

#endif // KR_SOCKETMODULEBASE_H
