; The installer's own Japanese texts.
LangString TAVRIX_RUNNING ${LANG_JAPANESE} "Tavrix が $INSTDIR から実行されています ($1)。$\r$\nTavrix を終了してから [再試行] をクリックしてください。"
LangString TAVRIX_ALL_USERS_NEEDS_ADMIN ${LANG_JAPANESE} "すべてのユーザーにインストールするには管理者権限が必要です。$\r$\nインストーラーを右クリックして [管理者として実行] を選ぶか、/AllUsers を付けずに自分だけにインストールしてください。"
