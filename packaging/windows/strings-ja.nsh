; The installer's own Japanese texts.
LangString TAVRIX_RUNNING ${LANG_JAPANESE} "Tavrix が $INSTDIR から実行されています ($1)。$\r$\nTavrix を終了してから [再試行] をクリックしてください。"
LangString TAVRIX_ALL_USERS_NEEDS_ADMIN ${LANG_JAPANESE} "すべてのユーザーにインストールするには管理者権限が必要です。$\r$\nインストーラーを右クリックして [管理者として実行] を選ぶか、/AllUsers を付けずに自分だけにインストールしてください。"
LangString TAVRIX_NO_RIGHTS ${LANG_JAPANESE} "$INSTDIR のファイルを変更する権限がありません ($1)。$\r$\nこのプログラムを管理者として実行するか、管理者に依頼してください。"
LangString TAVRIX_CANNOT_WRITE ${LANG_JAPANESE} "$INSTDIR\$1 を変更できません (Windows エラー $3)。"
LangString TAVRIX_INSTALLED_FOR_ALL_USERS ${LANG_JAPANESE} "$(^Name) はすでにすべてのユーザー向けに $0 にインストールされています。$\r$\n更新するには、管理者のコマンド プロンプトからこのインストーラーを /AllUsers を付けて実行してください。自分だけにインストールするには、先に [設定] → [アプリ] でそれをアンインストールしてください。"
LangString TAVRIX_INSTALLED_FOR_CURRENT_USER ${LANG_JAPANESE} "$(^Name) はすでにあなただけのために $0 にインストールされています。$\r$\n更新するには、このインストーラーを /AllUsers を付けずに実行してください。すべてのユーザーにインストールするには、先に [設定] → [アプリ] でそれをアンインストールしてください。"
LangString TAVRIX_NEWER_INSTALLED ${LANG_JAPANESE} "新しいバージョンの $(^Name) ($0) がインストールされています。$\r$\n古いバージョン ${VERSION} で置き換えますか?"
LangString TAVRIX_UNINSTALL_NEEDS_ADMIN ${LANG_JAPANESE} "$(^Name) はすべてのユーザー向けにインストールされています。削除するには管理者権限が必要です。$\r$\nアンインストーラーを管理者として実行してください。"
