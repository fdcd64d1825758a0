#include "services/update/update_install_scripts.h"

#include <QStringList>

QString UpdateInstallScripts::powerShellFileName(bool dev)
{
    return dev ? QStringLiteral("install_dev_update.ps1") : QStringLiteral("install_update.ps1");
}

QString UpdateInstallScripts::batchFileName(bool dev)
{
    return dev ? QStringLiteral("install_dev_update.bat") : QStringLiteral("install_update.bat");
}

QString UpdateInstallScripts::powerShellScript(bool dev)
{
    const QString firstLine = dev ? QStringLiteral("Starting DevDavuveZaz Windows app update installation...")
                                  : QStringLiteral("Starting Windows app update installation...");
    const QString exeName = dev ? QStringLiteral("DevDavuveZaz.exe") : QStringLiteral("DavuveZaz.exe");
    const QString process = dev ? QStringLiteral("DevDavuveZaz") : QStringLiteral("DavuveZaz");
    const QString installed = dev ? QStringLiteral("\\Dev Orvane Pro\\DevDavuveZaz.exe") : QStringLiteral("\\DavuveZaz\\DavuveZaz.exe");
    const QString alt1 = dev ? QStringLiteral("C:\\Program Files\\Dev Orvane Pro\\DevDavuveZaz.exe")
                             : QStringLiteral("C:\\Program Files\\DavuveZaz\\DavuveZaz.exe");
    const QString alt2 = dev ? QStringLiteral("C:\\Program Files (x86)\\Dev Orvane Pro\\DevDavuveZaz.exe")
                             : QStringLiteral("C:\\Program Files (x86)\\DavuveZaz\\DavuveZaz.exe");
    QStringList s;
    s << QStringLiteral("param(")
      << QStringLiteral("    [string]$InstallerPath,")
      << QStringLiteral("    [string]$AppExeName = \"%1\"").arg(exeName)
      << QStringLiteral(")")
      << QString()
      << QStringLiteral("Write-Host \"%1\"").arg(firstLine)
      << QStringLiteral("Write-Host \"Installer: $InstallerPath\"")
      << QStringLiteral("Write-Host \"App executable: $AppExeName\"")
      << QString()
      << QStringLiteral("function Write-Log($Message) {")
      << QStringLiteral("    $stamp = Get-Date -Format \"yyyy-MM-dd HH:mm:ss\"")
      << QStringLiteral("    Write-Host \"[$stamp] $Message\"")
      << QStringLiteral("}")
      << QString()
      << QStringLiteral("$exitCode = 0")
      << QStringLiteral("try {")
      << QStringLiteral("    Write-Log \"Waiting for application to close...\"")
      << QStringLiteral("    Start-Sleep -Seconds 2")
      << QStringLiteral("    Write-Log \"Ensuring all app processes are closed...\"")
      << QStringLiteral("    Get-Process -Name \"%1\" -ErrorAction SilentlyContinue | ForEach-Object {").arg(process)
      << QStringLiteral("        Write-Log \"Terminating process: $($_.ProcessName) (PID: $($_.Id))\"")
      << QStringLiteral("        Stop-Process -Id $_.Id -Force -ErrorAction SilentlyContinue")
      << QStringLiteral("    }")
      << QStringLiteral("    Start-Sleep -Seconds 3")
      << QStringLiteral("    if (-not (Test-Path -LiteralPath $InstallerPath)) {")
      << QStringLiteral("        throw \"Installer file not found: $InstallerPath\"")
      << QStringLiteral("    }")
      << QStringLiteral("    Write-Log \"Starting silent installation...\"")
      << QStringLiteral("    Write-Log \"Executing installer: $InstallerPath /S\"")
      << QStringLiteral("    $process = Start-Process -FilePath $InstallerPath -ArgumentList \"/S\" -NoNewWindow -Wait -PassThru")
      << QStringLiteral("    Write-Log \"Installation process completed with exit code: $($process.ExitCode)\"")
      << QStringLiteral("    if ($process.ExitCode -eq 0) {")
      << QStringLiteral("        Write-Log \"Installation completed successfully!\"")
      << QStringLiteral("        Write-Log \"Waiting for installation to fully complete...\"")
      << QStringLiteral("        Start-Sleep -Seconds 5")
      << QStringLiteral("        $appPath = Join-Path $env:ProgramFiles \"%1\"").arg(installed.mid(1))
      << QStringLiteral("        Write-Log \"Checking for updated application at: $appPath\"")
      << QStringLiteral("        if (Test-Path -LiteralPath $appPath) {")
      << QStringLiteral("            Write-Log \"Updated application found. Checking file details...\"")
      << QStringLiteral("            $fileInfo = Get-Item -LiteralPath $appPath")
      << QStringLiteral("            Write-Log \"File size: $($fileInfo.Length) bytes\"")
      << QStringLiteral("            Write-Log \"Last modified: $($fileInfo.LastWriteTime)\"")
      << QStringLiteral("            Write-Log \"Checking if application is already running...\"")
      << QStringLiteral("            $runningProcess = Get-Process -Name \"%1\" -ErrorAction SilentlyContinue | Select-Object -First 1").arg(process)
      << QStringLiteral("            if ($runningProcess) {")
      << QStringLiteral("                Write-Log \"Application is already running (PID: $($runningProcess.Id))\"")
      << QStringLiteral("            } else {")
      << QStringLiteral("                Write-Log \"Application not running, attempting manual restart...\"")
      << QStringLiteral("                try {")
      << QStringLiteral("                    Start-Process -FilePath $appPath")
      << QStringLiteral("                    Write-Log \"Manual restart successful\"")
      << QStringLiteral("                } catch {")
      << QStringLiteral("                    Write-Log \"Manual restart failed: $($_.Exception.Message)\"")
      << QStringLiteral("                }")
      << QStringLiteral("            }")
      << QStringLiteral("        } else {")
      << QStringLiteral("            Write-Log \"ERROR: Updated application not found at $appPath\"")
      << QStringLiteral("            Write-Log \"Checking alternative locations...\"")
      << QStringLiteral("            foreach ($altPath in @(\"%1\", \"%2\")) {").arg(alt1, alt2)
      << QStringLiteral("                if (Test-Path -LiteralPath $altPath) {")
      << QStringLiteral("                    Write-Log \"Found application at alternative path: $altPath\"")
      << QStringLiteral("                    Start-Process -FilePath $altPath -ErrorAction SilentlyContinue")
      << QStringLiteral("                    break")
      << QStringLiteral("                }")
      << QStringLiteral("            }")
      << QStringLiteral("        }")
      << QStringLiteral("    } else {")
      << QStringLiteral("        Write-Log \"Installation failed with exit code: $($process.ExitCode)\"")
      << QStringLiteral("        $exitCode = $process.ExitCode")
      << QStringLiteral("    }")
      << QStringLiteral("} catch {")
      << QStringLiteral("    Write-Log \"Error during installation: $($_.Exception.Message)\"")
      << QStringLiteral("    Write-Log \"Stack trace: $($_.ScriptStackTrace)\"")
      << QStringLiteral("    $exitCode = 1")
      << QStringLiteral("} finally {")
      << QStringLiteral("    Write-Log \"Cleaning up installation script...\"")
      << QStringLiteral("    Start-Sleep -Seconds 1")
      << QStringLiteral("    Remove-Item -LiteralPath $MyInvocation.MyCommand.Path -Force -ErrorAction SilentlyContinue")
      << QStringLiteral("}")
      << QStringLiteral("if ($exitCode -ne 0) { exit $exitCode }")
      << QStringLiteral("Write-Log \"Installation script completed.\"")
      << QStringLiteral("exit 0")
      << QString();
    return s.join(QStringLiteral("\r\n"));
}

QString UpdateInstallScripts::batchFile(bool dev, const QString& installerPath, const QString& scriptPath)
{
    const QString firstLine = dev ? QStringLiteral("Starting DevDavuveZaz Windows app update installation...")
                                  : QStringLiteral("Starting Windows app update installation...");
    QStringList s;
    s << QStringLiteral("@echo off")
      << QStringLiteral("echo %1").arg(firstLine)
      << QStringLiteral("echo Installer: \"%1\"").arg(installerPath)
      << QStringLiteral("powershell.exe -ExecutionPolicy Bypass -WindowStyle Hidden -File \"%1\" -InstallerPath \"%2\"")
             .arg(scriptPath, installerPath)
      << QStringLiteral("if %errorlevel% neq 0 (")
      << QStringLiteral("    echo PowerShell installation failed with error code %errorlevel%")
      << QStringLiteral("    echo Trying fallback installation method...")
      << QStringLiteral("    echo Waiting for application to close...")
      << QStringLiteral("    timeout /t 3 /nobreak >nul")
      << QStringLiteral("    echo Running installer directly...")
      << QStringLiteral("    \"%1\" /S").arg(installerPath)
      << QStringLiteral("    if errorlevel 1 (")
      << QStringLiteral("        echo Direct installation also failed with error code %errorlevel%")
      << QStringLiteral("        pause")
      << QStringLiteral("        exit /b %errorlevel%")
      << QStringLiteral("    )")
      << QStringLiteral("    echo Fallback installation completed successfully")
      << QStringLiteral(")")
      << QStringLiteral("echo Installation process completed")
      << QStringLiteral("(goto) 2>nul & del \"%~f0\"")
      << QStringLiteral("exit /b 0")
      << QString();
    return s.join(QStringLiteral("\r\n"));
}
