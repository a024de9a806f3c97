/*
 * Quenbry's user family: the records of the user, group and right lists and of QB_OperateUser.
 *
 * Every record starts with its byte size dwSize, set by the host to sizeof the record it was
 * built against; a field is read or written only when dwSize covers it. A list function lays its
 * records one after another with the stride of the first record's dwSize.
 */
#ifndef QUENBRY_USERS_H
#define QUENBRY_USERS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One right a device knows (QB_GetUserAuthorityList): 68 bytes. */
typedef struct QB_UserAuthorityItem {
    uint32_t dwSize; /* 68 */
    char szName[32];
    char szMemo[32]; /* never filled by a device */
} QB_UserAuthorityItem;

/* The per-channel rights of a user or group: five lists of channel numbers, 5144 bytes. */
typedef struct QB_AuthorityDetail {
    uint32_t dwSize; /* 5144 */
    uint32_t nAccessControlCount;
    int32_t nAccessControl[256];
    uint32_t nAlarmConfirmCount;
    int32_t nAlarmConfirm[256];
    uint32_t nAlarmOutCount;
    int32_t nAlarmOut[256];
    uint32_t nBypassCount;
    int32_t nBypass[256];
    uint32_t nDefenceConfigCount;
    int32_t nDefenceConfig[256];
} QB_AuthorityDetail;

/* One group (QB_GetUserGroupList, add and modify group): 38084 bytes. */
typedef struct QB_UserGroupInfo {
    uint32_t dwSize; /* 38084 */
    uint32_t nId;
    char szName[128];
    char szMemo[32];
    char szAuthorityList[1024][32];
    int32_t nAuthorityCount;
    QB_AuthorityDetail stuAuthorityDetail; /* read from devices; not sent when a group changes */
} QB_UserGroupInfo;

/* One user (QB_GetUserList, add, modify and get one user): 38328 bytes. */
typedef struct QB_UserInfo {
    uint32_t dwSize; /* 38328 */
    uint32_t nId;
    char szName[32];
    char szPassword[64]; /* read only by add user, and sent digested; never filled from a device */
    char szType[32];
    QB_SdkTime stuModifiedTime;
    char szMemo[32];
    char szGroup[128];
    char szAuthorityList[1024][32];
    int32_t nAuthorityCount;
    int32_t bReserved;
    int32_t bSharable;
    int32_t nLevel;
    int32_t nMaxMonitorChannels;
    int32_t bAnonymous;
    char szPoliceID[32];
    char szPoliceName[32];
    QB_AuthorityDetail stuAuthorityDetail;
} QB_UserInfo;

/* One logged-in connection (QB_GetActiveUserList): 284 bytes. */
typedef struct QB_ActiveUserInfo {
    uint32_t dwSize; /* 284 */
    uint32_t nId;    /* the connection id that kick-out and block-peer take */
    char szName[32];
    char szGroup[128];
    int32_t nGroupLevel;
    char szClientType[32];
    char szClientAddress[48];
    QB_SdkTime stuLoginTime;
} QB_ActiveUserInfo;

/* The operations of QB_UserOperationParam.nOperation and what pParam points to. */
#define QB_USER_ADD_GROUP       0 /* QB_UserGroupInfo */
#define QB_USER_DELETE_GROUP    1 /* the group's name text */
#define QB_USER_MODIFY_GROUP    2 /* QB_ModifyGroupParam */
#define QB_USER_ADD_USER        3 /* QB_UserInfo with szPassword */
#define QB_USER_DELETE_USER     4 /* the user's name text */
#define QB_USER_MODIFY_USER     5 /* QB_ModifyUserParam; the password is never sent */
#define QB_USER_MODIFY_PASSWORD 6 /* QB_ModifyPasswordParam */
#define QB_USER_KICK_OUT        7 /* a uint32_t connection id */
#define QB_USER_BLOCK_PEER      8 /* QB_BlockPeerParam */
#define QB_USER_GET_USER_INFO   9 /* QB_UserInfo whose szName selects the user; filled on success */

/* The input of QB_OperateUser. */
struct QB_UserOperationParam {
    uint32_t dwSize;
    int32_t nOperation; /* QB_USER_* above */
    void* pParam;       /* required */
    int32_t nWaitMs;    /* below 1: the library's answer wait */
};

typedef struct QB_ModifyGroupParam {
    uint32_t dwSize;
    const char* szName;      /* the group's current name; required */
    QB_UserGroupInfo* pGroup; /* the group as it shall be; required */
} QB_ModifyGroupParam;

typedef struct QB_ModifyUserParam {
    uint32_t dwSize;
    const char* szName; /* the user's current name; required */
    QB_UserInfo* pUser; /* the user as it shall be; required */
} QB_ModifyUserParam;

/* The passwords are sent digested in the form the device chose at login; a device whose form
 * the library does not know gets nothing and the operation fails with -1. */
typedef struct QB_ModifyPasswordParam {
    uint32_t dwSize;
    const char* szName;
    const char* szOldPassword;
    const char* szNewPassword;
} QB_ModifyPasswordParam;

/* 12 bytes. */
typedef struct QB_BlockPeerParam {
    uint32_t dwSize;
    uint32_t nId;      /* the connection id */
    uint32_t nSeconds; /* how long its peer is blocked */
} QB_BlockPeerParam;

#ifdef __cplusplus
}
#endif

#endif
