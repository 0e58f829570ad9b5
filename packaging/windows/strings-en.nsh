; The installer's own English texts.
LangString TAVRIX_RUNNING ${LANG_ENGLISH} "Tavrix is running from $INSTDIR ($1).$\r$\nClose it, then click Retry."
