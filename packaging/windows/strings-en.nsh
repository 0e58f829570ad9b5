; The installer's own English texts.
LangString TAVRIX_RUNNING ${LANG_ENGLISH} "Tavrix is running from $INSTDIR ($1).$\r$\nClose it, then click Retry."
LangString TAVRIX_ALL_USERS_NEEDS_ADMIN ${LANG_ENGLISH} "Installing for all users needs administrator rights.$\r$\nRight-click the installer and choose Run as administrator, or leave out /AllUsers to install for yourself."
