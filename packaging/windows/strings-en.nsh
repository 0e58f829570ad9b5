; The installer's own English texts.
LangString TAVRIX_RUNNING ${LANG_ENGLISH} "Tavrix is running from $INSTDIR ($1).$\r$\nClose it, then click Retry."
LangString TAVRIX_ALL_USERS_NEEDS_ADMIN ${LANG_ENGLISH} "Installing for all users needs administrator rights.$\r$\nRight-click the installer and choose Run as administrator, or leave out /AllUsers to install for yourself."
LangString TAVRIX_NO_RIGHTS ${LANG_ENGLISH} "You have no rights to change the files in $INSTDIR ($1).$\r$\nRun this program as administrator, or ask an administrator to do it."
LangString TAVRIX_CANNOT_WRITE ${LANG_ENGLISH} "$INSTDIR\$1 cannot be changed (Windows error $3)."
LangString TAVRIX_INSTALLED_FOR_ALL_USERS ${LANG_ENGLISH} "$(^Name) is already installed for all users, in $0.$\r$\nTo update it, run this installer with /AllUsers from an administrator's command prompt. To install it for yourself alone, first uninstall that one in Settings → Apps."
LangString TAVRIX_INSTALLED_FOR_CURRENT_USER ${LANG_ENGLISH} "$(^Name) is already installed for you alone, in $0.$\r$\nTo update it, run this installer without /AllUsers. To install it for all users, first uninstall that one in Settings → Apps."
LangString TAVRIX_NEWER_INSTALLED ${LANG_ENGLISH} "A newer version of $(^Name), $0, is installed.$\r$\nReplace it with the older version ${VERSION}?"
LangString TAVRIX_UNINSTALL_NEEDS_ADMIN ${LANG_ENGLISH} "$(^Name) is installed for all users: removing it needs administrator rights.$\r$\nRun the uninstaller as administrator."
