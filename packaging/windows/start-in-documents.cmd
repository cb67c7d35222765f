@echo off
rem Makes the user's Documents folder the console's current folder, as the
rem Start-menu entries need it: the folder Windows keeps for this user now
rem (moved to OneDrive or a network home, say), read when the entry runs;
rem the profile folder when there is none. Never the program folder, where a
rem standard user cannot make files.
setlocal
set "documents="
for /f "tokens=1,2,*" %%a in ('reg query "HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders" /v Personal 2^>nul') do (
  if /i "%%a"=="Personal" set "documents=%%c"
)
if defined documents call set "documents=%documents%"
if not defined documents set "documents=%USERPROFILE%"
if not exist "%documents%\" set "documents=%USERPROFILE%"
endlocal & cd /d "%documents%"
