-- The demo office account approves holidays.
INSERT INTO holiday_approvers (mysql_user) VALUES ('kr_office');

-- Label pages as the label printers take them, width x height in portrait
-- (printed landscape): the part label's grid needs 150 x 75 mm, the upstand
-- label's 150 x 40 mm.
UPDATE module_settings SET `value` = '75'  WHERE `key` = 'ZPL/Part/PageSize/Width';
UPDATE module_settings SET `value` = '150' WHERE `key` = 'ZPL/Part/PageSize/Height';
UPDATE module_settings SET `value` = '40'  WHERE `key` = 'ZPL/Upstand/PageSize/Width';
UPDATE module_settings SET `value` = '150' WHERE `key` = 'ZPL/Upstand/PageSize/Height';
