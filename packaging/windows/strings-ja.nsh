; The installer's own Japanese texts.
LangString TAVRIX_RUNNING ${LANG_JAPANESE} "Tavrix が $INSTDIR から実行されています ($1)。$\r$\nTavrix を終了してから [再試行] をクリックしてください。"
