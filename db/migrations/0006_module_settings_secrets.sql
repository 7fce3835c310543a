-- Passwords among the module settings (the storage systems' connections) are
-- read only by the server; the program accounts handed to the GUI programs
-- (listed in mysql_accounts) do not see them.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW view_module_settings AS
    SELECT `key` AS `KEY`, `value` AS `VALUE`
      FROM module_settings
     WHERE `key` NOT LIKE '%/Password'
        OR SUBSTRING_INDEX(USER(), '@', 1) NOT IN (SELECT mysql_user FROM mysql_accounts);
